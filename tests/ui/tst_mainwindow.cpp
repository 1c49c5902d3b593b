/*
 * Drives the main window through its accessors, through mouse, key and tooltip events made by
 * hand, and through Qt's accessibility tree, then compares what a user would see, type or hear. A
 * slot with a matching _data slot runs once per row of that table, and each run builds its own
 * WindowFixture, except for the meter drawing test, which needs only a bare meter. Most controls
 * are looked up by object name, which works once the pages are built; showing the form or asking
 * it for a control builds them. Checks on focus, layout or the screen reader's tree mostly show
 * the window first and wait until it is exposed or active. The application palette belongs to the
 * whole process, so the test that changes it restores it at its end.
 */
#include "model/clock.h"
#include "ui/mainwindow.h"
#include "widgets/balloonhint.h"
#include "widgets/bitbtn.h"
#include "widgets/fixedstyle.h"
#include "widgets/maskedit.h"
#include "widgets/neatometer.h"
#include "widgets/shadowbutton.h"

#include "tempworkingdir.h"
#include "windowface.h"
#include "windowfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolTip>
#include <QtTest>

using namespace zentrel;

namespace {

using Fixture = WindowFixture;

} // namespace

// Qt Test runs these slots in the order declared, and takes a slot named like another plus _data
// as that one's table, not as a test. A failing QVERIFY or QCOMPARE returns from the slot at once,
// so the checks after it do not run.
class TestTForm2 : public QObject {
    Q_OBJECT

  private slots:
    void window();
    void controls_data();
    void controls();
    void balloonHints();
    void pagesByCaption();
    void tabsInTheirOwnFace();
    void pageButtonsInTheWindowsFace_data();
    void pageButtonsInTheWindowsFace();
    void meterRendering_data();
    void meterRendering();
    void greeting_data();
    void greeting();
    void longNameShownWhole();
    void closeBoxHides();
    void handlers();
    void explanationText();
    void explanationLinesKeepTheirSpacing();
    void tabWalksThePage_data();
    void tabWalksThePage();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void acceleratorKeysTypeNothing_data();
    void acceleratorKeysTypeNothing();
    void aScreenReaderReadsEachCaptionOnce_data();
    void aScreenReaderReadsEachCaptionOnce();
    void helpPicturesAreNamedAfterTheirCycles();
    void chartControlsReachableOnlyInTheChart();
    void screenReaderNames_data();
    void screenReaderNames();
    void aScreenReaderReadsTheLevelsWithTheirCycles();
    void desktopColoursDoNotReachTheWindow_data();
    void desktopColoursDoNotReachTheWindow();
};

void TestTForm2::window() {
    Fixture f;
    // Nothing of the pages exists before the window is first shown or asked for a control.
    QVERIFY(!f.form.controlsBuilt());
    // The search has to go by findChild: calling TabbedNotebook1() would build the very pages
    // whose absence is checked.
    QVERIFY(!f.form.findChild<QTabWidget*>());
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Zentrel by Malvo"));
    QCOMPARE(f.form.size(), QSize(349, 283));
    // Equal minimum and maximum sizes are what keeps the user, and any layout, from resizing the
    // window.
    QCOMPARE(f.form.minimumSize(), f.form.maximumSize());
    const Qt::WindowFlags flags = f.form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.form.palette().color(QPalette::Window), QColor(192, 192, 192));
    QVERIFY(!f.form.windowIcon().isNull());
    QVERIFY(!f.form.isVisible());
    // Centred the first time, then where it was left.
    f.form.showWindow();
    // One pixel of tolerance is needed because centres are rounded to whole pixels. On a screen
    // 1080 high the centre is y 539; a window 283 high may start at 398 or 399, which puts its own
    // centre at 539 or 540.
    const QPoint offCentre = f.form.geometry().center() - f.form.screen()->geometry().center();
    QVERIFY2(std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2 off the centre").arg(offCentre.x()).arg(offCentre.y())));
    // A place far from the centre tells a window that kept its position from one that was centred
    // a second time.
    f.form.move(10, 20);
    f.form.hide();
    f.form.showWindow();
    QCOMPARE(f.form.pos(), QPoint(10, 20));
}

// Geometry is relative to the control's parent, so most rows count from the corner of a page and
// not of the window. An empty hint means the control must have no tooltip. "Visible" means not
// hidden itself: a control on a page that is not in front still counts as visible.
void TestTForm2::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("visible");

    QTest::newRow("TabbedNotebook1") << "TabbedNotebook1" << QRect(0, 1, 349, 247) << ""
                                     << "Click on one of the tab to choose a other menu..." << true;
    QTest::newRow("ShadowButton1")
        << "ShadowButton1" << QRect(8, 252, 335, 29) << "CLICK HERE TO HIDE THIS WINDOW"
        << "Click here if you want to hide this window and only see the tray icons..." << true;
    // The text is left empty because the greeting depends on the name and the day; controls() then
    // skips the comparison for a label.
    QTest::newRow("Label9") << "Label9" << QRect(2, 6, 339, 19) << ""
                            << "" << true;
    QTest::newRow("Label1") << "Label1" << QRect(18, 28, 88, 23) << "Emotional"
                            << "" << true;
    // Spaces at the end or doubled inside a caption, as here and in "Click on the  button", are
    // part of the text and are compared exactly.
    QTest::newRow("Label3") << "Label3" << QRect(239, 28, 74, 23) << "Physical "
                            << "" << true;
    QTest::newRow("NeatoMeter1") << "NeatoMeter1" << QRect(28, 52, 75, 157) << ""
                                 << "Here you see your percent of Emotional Power..." << true;
    QTest::newRow("NeatoMeter2") << "NeatoMeter2" << QRect(134, 52, 75, 157) << ""
                                 << "There you see your percent of Intellectual Power..." << true;
    QTest::newRow("NeatoMeter3") << "NeatoMeter3" << QRect(238, 52, 75, 157) << ""
                                 << "Here you see your percent of Physical Power..." << true;
    // This label and the next hold the same words, two pixels apart each way: a caption and its
    // shadow. Both must stay in place, though a screen reader is to find the text only once.
    QTest::newRow("Label50") << "Label50" << QRect(36, 6, 269, 107)
                             << "Note the first day of your projection."
                             << "" << true;
    QTest::newRow("Label51") << "Label51" << QRect(38, 4, 269, 107)
                             << "Note the first day of your projection."
                             << "" << true;
    QTest::newRow("MaskEdit2") << "MaskEdit2" << QRect(128, 134, 91, 32) << "01/01/01"
                               << "Note here the begining of your curve..." << true;
    QTest::newRow("BitBtn8") << "BitBtn8" << QRect(110, 186, 129, 25) << "Show Me"
                             << "Click here to see your next power..." << true;
    QTest::newRow("Edit1") << "Edit1" << QRect(164, 44, 167, 40) << "First Name"
                           << "Note here your first name..." << true;
    QTest::newRow("MaskEdit1") << "MaskEdit1" << QRect(82, 134, 117, 40) << "01/01/01"
                               << "Note here your birthday.." << true;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(112, 182, 129, 29) << "OK"
                             << "Click here if all is OK" << true;
    QTest::newRow("Memo2") << "Memo2" << QRect(4, 2, 331, 213) << ""
                           << "" << true;
    QTest::newRow("Label6") << "Label6" << QRect(68, 26, 224, 33) << "Click on the  button"
                            << "" << true;
    QTest::newRow("Label8") << "Label8" << QRect(163, 118, 147, 42) << "Zentrel..."
                            << "" << true;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(42, 176, 93, 31) << "&Close"
                             << "Click here to remove Zentrel from memory..." << true;
    QTest::newRow("Label10") << "Label10" << QRect(60, 0, 206, 21) << "The Zentrel icons means : "
                             << "" << true;
    QTest::newRow("Image3") << "Image3" << QRect(44, 21, 41, 41) << ""
                            << "" << true;
    QTest::newRow("Label18") << "Label18" << QRect(6, 140, 329, 17)
                             << "Release Zentrel with the Exit button in the Stop pannel."
                             << "" << true;
    QTest::newRow("BitBtn3") << "BitBtn3" << QRect(106, 178, 127, 39) << "About Zentrel"
                             << "You want more info's, then click here..." << true;
    // The chart area lies outside the normal layout or under the notebook, and is hidden there, so that it
    // takes no focus and screen readers do not find it.
    QTest::newRow("Label31") << "Label31" << QRect(8, 0, 629, 29)
                             << "Hello, here is your power for this month..."
                             << "" << false;
    // A text of spaces is not empty, so unlike Label9 this label does have its text compared.
    QTest::newRow("Label44") << "Label44" << QRect(2, 28, 639, 14) << "  "
                             << "" << false;
    QTest::newRow("Label42") << "Label42" << QRect(5, 245, 22, 17) << "20"
                             << "" << false;
    QTest::newRow("Label20") << "Label20" << QRect(0, 306, 637, 14) << "     "
                             << "" << false;
    QTest::newRow("Label21") << "Label21" << QRect(-4, 320, 641, 14) << "            "
                             << "" << false;
    QTest::newRow("Label27") << "Label27" << QRect(437, 376, 196, 19) << "Worst :"
                             << "" << false;
    QTest::newRow("BitBtn5") << "BitBtn5" << QRect(66, 400, 141, 25) << "Prior Mounth"
                             << "Click there to see your prior curve..." << false;
    QTest::newRow("BitBtn4") << "BitBtn4" << QRect(262, 400, 121, 25) << "Close"
                             << "Click here to hide this window..." << false;
    QTest::newRow("BitBtn6") << "BitBtn6" << QRect(428, 400, 143, 25) << "Next Mounth"
                             << "Click here to see your next curve..." << false;
}

void TestTForm2::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, visible);
    Fixture f;
    // Called for its effect: it builds the pages, without which findChild would return null for
    // every row. The window itself is never shown in this test.
    f.form.TabbedNotebook1();
    auto* control = f.form.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->pos(), geometry.topLeft());
    // Labels that size to their text may be wider where this system's face is wider.
    QVERIFY2(control->width() >= geometry.width() && control->height() >= geometry.height(),
             qPrintable(name));
    // Everything that is no label must match in size exactly, as must the labels named here.
    // "Label5" stands for Label50 and Label51 but takes in every name that starts so. A new label
    // of fixed size has to be added to the list, or only its position and smallest size are
    // checked.
    if (!qobject_cast<QLabel*>(control) || name == "Label9" || name.startsWith("Label5") ||
        name == "Label31" || name == "Label20" || name == "Label21" || name == "Label27" ||
        name == "Label44" || name == "Label42")
        QCOMPARE(control->geometry(), geometry);
    // An empty text in the row switches the check off for labels only; buttons and line edits are
    // compared even then. Memo2 is a QTextEdit and fits none of the three casts, so its text is
    // not compared here.
    if (auto* label = qobject_cast<QLabel*>(control); label && !text.isEmpty())
        QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QCOMPARE(edit->text(), text);
    QCOMPARE(control->toolTip(), hint);
    // The notebook's hint is switched off: no balloon shows it.
    QCOMPARE(control->property(TBalloonHint::noBalloonProperty).toBool(), name == "TabbedNotebook1");
    // isVisible() would be false throughout, as the window was never shown. isHidden() tells
    // whether the control itself was hidden, which is what sets the chart's controls apart.
    QCOMPARE(!control->isHidden(), visible);
}

// A help event sent by hand stands for the pointer at rest, so nothing has to wait for Qt's
// tooltip delay. The event goes to four receivers in turn, the hide button, the notebook, its tabs
// and a foreign widget, and only the first may raise a balloon.
void TestTForm2::balloonHints() {
    Fixture f;
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    auto* hint = f.form.findChild<TBalloonHint*>(QStringLiteral("BalloonHint1"));
    QVERIFY(hint);
    TShadowButton* button = f.form.ShadowButton1();
    QHelpEvent onButton(QEvent::ToolTip, QPoint(10, 10), button->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(button, &onButton);
    QWidget* balloon = hint->balloon();
    QVERIFY(balloon);
    // A long hint has to wrap instead of running across the screen. With 1920 pixels available the
    // limit is 480 + 12 plus the depth of the shadow.
    QVERIFY(balloon->width() <=
            balloon->screen()->availableGeometry().width() / 4 + TBalloonHint::kShadowDepth + 12);
    // Above the pointer, on its right.
    QVERIFY(balloon->geometry().bottom() < button->mapToGlobal(QPoint(10, 10)).y());
    QVERIFY(balloon->x() >= button->mapToGlobal(QPoint(10, 10)).x());
    // The right button takes the balloon away without pressing the button. A left click would hide
    // the whole window, and the checks below still need it.
    QTest::mouseClick(button, Qt::RightButton);
    QVERIFY(!hint->balloon());
    // The notebook's hint and hints outside the window show no balloon.
    QHelpEvent onNotebook(QEvent::ToolTip, QPoint(5, 5), f.form.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.form.TabbedNotebook1(), &onNotebook);
    QVERIFY(!hint->balloon());
    // Qt's own tooltip is checked as well: a hint that is refused a balloon must not come up as a
    // plain tooltip instead.
    QVERIFY(!QToolTip::isVisible());
    // Nor do the tabs, though "Your Power" holds the day's reading for screen readers as its hint.
    QTabBar* tabs = f.form.TabbedNotebook1()->tabBar();
    // Makes sure there is a hint to hold back. With an empty one the checks below would pass
    // without testing anything.
    QVERIFY(!tabs->tabToolTip(0).isEmpty());
    const QPoint onTab = tabs->tabRect(0).center();
    QHelpEvent onYourPower(QEvent::ToolTip, onTab, tabs->mapToGlobal(onTab));
    QApplication::sendEvent(tabs, &onYourPower);
    QVERIFY(!hint->balloon());
    QVERIFY(!QToolTip::isVisible());
    // A top-level widget that is no child of the form. Only the balloon is checked for it, since
    // Qt may rightly show its ordinary tooltip here.
    QWidget elsewhere;
    elsewhere.setToolTip(QStringLiteral("a tray tooltip"));
    QHelpEvent onElsewhere(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&elsewhere, &onElsewhere);
    QVERIFY(!hint->balloon());
}

// The captions serve as keys: setActivePage() takes them, activePage() returns them, and
// namesOnPage() finds a page widget by the same string. Rewording one therefore means changing
// each place that uses it.
void TestTForm2::pagesByCaption() {
    Fixture f;
    QTabWidget* notebook = f.form.TabbedNotebook1();
    const QStringList captions{"Your Power", "Details", "Setup", "What is Biorhythm ?", "Stop", "Help"};
    QCOMPARE(notebook->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(notebook->tabText(i), captions[i]);
    QCOMPARE(f.form.activePage(), QStringLiteral("Your Power"));
    f.form.setActivePage(QStringLiteral("Stop"));
    // "Stop" is the fifth caption in the list, hence index 4; moving a tab changes this number.
    QCOMPARE(notebook->currentIndex(), 4);
    QCOMPARE(f.form.activePage(), QStringLiteral("Stop"));
    // The caption alone could be right over the wrong content, so a control that belongs to the
    // page is looked for inside the widget in front.
    QVERIFY(notebook->currentWidget()->findChild<QWidget*>(QStringLiteral("BitBtn2")));
}

void TestTForm2::tabsInTheirOwnFace() {
    Fixture f;
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // The tabs' face is a size larger than the window's, and the six tabs share one row of the window
    // at the places the user knows.
    QTabBar* tabs = f.form.TabbedNotebook1()->tabBar();
    // QFontInfo describes the face the system really found. QFont would only repeat what was asked
    // for, even where that face is not installed.
    const QFontInfo face(tabs->font());
    QCOMPARE(face.family(), windowsSansFace());
    QCOMPARE(face.pixelSize(), 12);
    QCOMPARE(QFontInfo(f.form.font()).pixelSize(), 11);
    QCOMPARE(tabs->count(), 6);
    // right() is the last pixel inside the tab, so in a window 349 wide 348 is the largest value
    // that passes.
    QVERIFY2(tabs->tabRect(5).right() < f.form.width(),
             qPrintable(QString::number(tabs->tabRect(5).right())));
    QCOMPARE(tabs->tabRect(0).top(), tabs->tabRect(5).top());
}

void TestTForm2::pageButtonsInTheWindowsFace_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("Show Me") << "Details"
                             << "BitBtn8";
    QTest::newRow("OK") << "Setup"
                        << "BitBtn1";
    QTest::newRow("Close") << "Stop"
                           << "BitBtn2";
}

void TestTForm2::pageButtonsInTheWindowsFace() {
    QFETCH(QString, page);
    QFETCH(QString, button);
    Fixture f;
    f.form.showWindow();
    f.form.setActivePage(page);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // A button on a page with no face of its own shows its caption in the window's, whatever the
    // desktop's default face.
    auto* shown = f.form.findChild<TBitBtn*>(button);
    // isVisible() needs the window shown and the button's page in front, which is why the page is
    // chosen above.
    QVERIFY(shown && shown->isVisible());
    const QFontInfo face(shown->font());
    QCOMPARE(face.family(), windowsSansFace());
    QCOMPARE(face.pixelSize(), 11);
    // Family and pixel size can agree while weight or slant differ; comparing the whole font
    // covers the rest.
    QCOMPARE(shown->font(), f.form.font());
}

// The ends show an empty and a full bar; 50 is the row that proves the bar grows from the bottom.
void TestTForm2::meterRendering_data() {
    QTest::addColumn<int>("completed");
    QTest::newRow("0") << 0;
    QTest::newRow("50") << 50;
    QTest::newRow("100") << 100;
}

void TestTForm2::meterRendering() {
    QFETCH(int, completed);
    // The meter has no parent and is never shown: grab() renders it as it is, so neither the
    // window's palette nor the screen plays a part.
    TNeatoMeter meter;
    meter.resize(75, 157);
    meter.setBarColor(QColor(255, 0, 0));
    meter.setCompleted(completed);
    const QImage image = meter.grab().toImage();
    // Border 1 and bevel 2: the bar area runs from y 3 to y 153 (151 rows).
    const QColor red(255, 0, 0);
    const QColor silver(192, 192, 192);
    // This column lies inside border and bevel, which take 3 pixels, and to the left of the
    // percentage in the middle, whose black would otherwise spoil the colour checks.
    const int x = 8;
    // Rows 152 and 4 lie one row in from the ends of the bar area. At 50 percent the bar has
    // reached the lower one and not the upper one.
    QCOMPARE(image.pixelColor(x, 152), completed > 0 ? red : silver);
    QCOMPARE(image.pixelColor(x, 4), completed == 100 ? red : silver);
    // Whole-number division puts these two rows at 153 - 60 = 93 and 153 - 90 = 63. At 50 percent
    // 75 of the 151 rows are filled, about y 79 down to y 153, so the first is red and the second
    // silver. The gap on both sides leaves room for a bar edge rounded differently.
    QCOMPARE(image.pixelColor(x, 153 - 151 * 40 / 100), completed >= 50 ? red : silver);
    QCOMPARE(image.pixelColor(x, 153 - 151 * 60 / 100), completed == 100 ? red : silver);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(meter.valueText(), QStringLiteral("%1%").arg(completed));
    // A screen reader reads the same percent.
    meter.setAccessibleName(QStringLiteral("Emotional"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&meter);
    QVERIFY(accessible && accessible->valueInterface());
    QCOMPARE(accessible->valueInterface()->currentValue().toInt(), completed);
    QCOMPARE(accessible->valueInterface()->maximumValue().toInt(), 100);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Emotional"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("%1%").arg(completed));
    // The percentage is drawn in black in the middle.
    bool blackInMiddle = false;
    // One black pixel anywhere in a box of 35 by 26 around the centre is enough, so the result
    // does not hang on how a font draws its digits. The box keeps well away from the black border.
    for (int px = 20; px < 55; ++px)
        for (int py = 66; py < 92; ++py)
            blackInMiddle = blackInMiddle || image.pixelColor(px, py) == QColor(Qt::black);
    QVERIFY(blackInMiddle);
}

void TestTForm2::greeting_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<QString>("projectionStart");
    // The day is above 12, so day and month cannot change places unnoticed. The greeting writes
    // the year as the pattern does, with four digits here, while the date field has two digits in
    // both rows.
    QTest::newRow("day first") << "dd/MM/yyyy"
                               << "Hello Anna, this is for today, 20/12/2026."
                               << "20/12/26";
    QTest::newRow("month first") << "M/d/yy"
                                 << "Hello Anna, this is for today, 12/20/26."
                                 << "12/20/26";
}

void TestTForm2::greeting() {
    QFETCH(QString, pattern);
    QFETCH(QString, greeting);
    QFETCH(QString, projectionStart);
    // constData() points into a temporary QByteArray that lasts until the constructor returns.
    Fixture f(pattern.toLatin1().constData());
    f.form.Edit1()->setText(QStringLiteral("Anna"));
    // The last three numbers must arrive at meters 0, 1 and 2. They all differ, so two readings in
    // the wrong order would show. Name and reading are set before UpdatePowerPage(), which brings
    // both to the page.
    f.reading = {0, 72, 1, 100};
    f.form.UpdatePowerPage();
    QCOMPARE(f.form.Label9()->text(), greeting);
    QCOMPARE(f.form.NeatoMeter(0)->Completed(), 72);
    QCOMPARE(f.form.NeatoMeter(1)->Completed(), 1);
    QCOMPARE(f.form.NeatoMeter(2)->Completed(), 100);
    f.form.SetTodayAsProjectionStart();
    QCOMPARE(f.form.MaskEdit2()->text(), projectionStart);
}

// setText() cuts a text to the field's maximum length, so these 21 characters test the field's
// limit as well as the greeting. The date after the name is left out of the comparison.
void TestTForm2::longNameShownWhole() {
    Fixture f;
    f.form.Edit1()->setText(QStringLiteral("Bartholomew-Alexander"));
    f.form.UpdatePowerPage();
    QVERIFY(
        f.form.Label9()->text().startsWith(QStringLiteral("Hello Bartholomew-Alexander, this is for today")));
}

void TestTForm2::closeBoxHides() {
    Fixture f;
    f.form.showWindow();
    QVERIFY(f.form.isVisible());
    // An accepted close event would hide the window too, so isHidden() alone proves little. The
    // false result shows that the window refused the event and hid by itself; the tray icons stay
    // on.
    QVERIFY(!f.form.close());
    QVERIFY(f.form.isHidden());
    QCOMPARE(f.tray.iconsOff, 0);
    // Shown again first, or the last check would pass without the button having done anything.
    f.form.showWindow();
    QTest::mouseClick(f.form.ShadowButton1(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(f.form.isHidden());
}

// The fixture's tray counts the calls it receives, so both buttons are judged by their effect.
// BitBtn3 asks for the about box and leaves the window up; BitBtn2 turns the icons off and hides
// the window.
void TestTForm2::handlers() {
    Fixture f;
    f.form.showWindow();
    f.form.setActivePage(QStringLiteral("Help"));
    QTest::mouseClick(f.form.findChild<TBitBtn*>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    QCOMPARE(f.tray.aboutShown, 1);
    QVERIFY(f.form.isVisible());
    f.form.setActivePage(QStringLiteral("Stop"));
    QTest::mouseClick(f.form.findChild<TBitBtn*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QVERIFY(f.form.isHidden());
    QCOMPARE(f.tray.iconsOff, 1);
    QVERIFY(f.errors.messages().isEmpty());
}

void TestTForm2::explanationText() {
    Fixture f;
    const QTextDocument* text = f.form.Memo2()->document();
    // The counts catch a line lost, split or joined: 105 blocks, 28 of them empty, leave 77 with
    // text. Blank lines are blocks of their own and count towards both numbers.
    QCOMPARE(text->blockCount(), 105);
    int empty = 0;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        empty += block.text().isEmpty();
    QCOMPARE(empty, 28);
    QCOMPARE(text->firstBlock().text(), QStringLiteral("Biorhythm means rhythm of life."));
    // An alignment can carry vertical flags as well; the mask leaves only the horizontal part to
    // compare.
    QCOMPARE(text->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QString all = text->toPlainText();
    // Each search starts where the last heading was found, so the headings must come in this
    // order. A missing one gives -1 and fails. With the start at 0, the first heading must also
    // stand somewhere after the very beginning, where the title line is.
    qsizetype at = 0;
    for (const char* heading : {"The Emotional Cycle.", "The Intellectual Cycle.", "The Physical Cycle.",
                                "Critical Days.", "Statistical Research."}) {
        const qsizetype found = all.indexOf(QString::fromLatin1(heading), at);
        QVERIFY2(found > at, heading);
        at = found;
    }
    // The memo takes typing, which the explanation rows of the accelerator test rely on.
    QVERIFY(!f.form.Memo2()->isReadOnly());
}

void TestTForm2::explanationLinesKeepTheirSpacing() {
    Fixture f;
    f.form.showWindow();
    f.form.setActivePage(QStringLiteral("What is Biorhythm ?"));
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // Times New Roman 16 lies 19 pixels a line, its face's line gap included, on every Qt: the first
    // lines, each one line long, follow each other by that much.
    const QTextDocument* text = f.form.Memo2()->document();
    QAbstractTextDocumentLayout* layout = text->documentLayout();
    QTextBlock block = text->firstBlock();
    // The distance is taken from the top of one block to the top of the next, so a margin between
    // them would count too. A paragraph wrapped onto two lines would push the next one down by 38,
    // hence the line count is checked first.
    for (int line = 0; line < 10; ++line, block = block.next()) {
        QCOMPARE(block.layout()->lineCount(), 1);
        QCOMPARE(layout->blockBoundingRect(block.next()).top() - layout->blockBoundingRect(block).top(),
                 19.0);
    }
}

void TestTForm2::tabWalksThePage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("stops");
    // After the notebook's tabs: the page's controls in their tab order, then the hide button.
    QTest::newRow("Your Power") << "Your Power"
                                << QStringList{"Label9", "NeatoMeter1", "NeatoMeter2", "NeatoMeter3",
                                               "ShadowButton1"};
    QTest::newRow("Details") << "Details" << QStringList{"MaskEdit2", "BitBtn8", "ShadowButton1"};
    // Tab order does not follow the places on the page: the OK button comes first, though at y 182
    // it lies below both fields.
    QTest::newRow("Setup") << "Setup" << QStringList{"BitBtn1", "Edit1", "MaskEdit1", "ShadowButton1"};
    QTest::newRow("What is Biorhythm ?") << "What is Biorhythm ?" << QStringList{"Memo2", "ShadowButton1"};
    QTest::newRow("Stop") << "Stop" << QStringList{"BitBtn2", "ShadowButton1"};
    QTest::newRow("Help") << "Help" << QStringList{"BitBtn3", "ShadowButton1"};
}

void TestTForm2::tabWalksThePage() {
    QFETCH(QString, page);
    QFETCH(QStringList, stops);
    Fixture f;
    f.form.setActivePage(page);
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QWidget* tabs = f.form.TabbedNotebook1()->tabBar();
    QCOMPARE(QApplication::focusWidget(), tabs);
    QStringList walked;
    // One press more than there are stops, so that the walk has to come round to the tabs again.
    // "Help" has two stops and gets three presses: BitBtn3, ShadowButton1, tabs.
    for (qsizetype i = 0; i <= stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The tab bar is recognised by its pointer and recorded under a name of the test's own, as
        // the table does not rely on the object name Qt gives it.
        walked << (focus == tabs ? QStringLiteral("tabs") : focus->objectName());
    }
    QCOMPARE(walked, stops + QStringList{"tabs"});
    // Tab leaves the text as it found it; typing still goes into it.
    QCOMPARE(f.form.Memo2()->toPlainText().count(u'\t'), 0);
}

void TestTForm2::acceleratorKeysTypeNothing_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("typed");
    // The type is spelled out because a row's values must have exactly the type of their column,
    // and a bare Qt::AltModifier is of the enum type, not of the flags type.
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    QTest::newRow("Alt+C in the first name") << "Setup"
                                             << "Edit1" << alt << false;
    QTest::newRow("Alt+Shift+C in the first name") << "Setup"
                                                   << "Edit1" << (alt | Qt::ShiftModifier) << false;
    QTest::newRow("Alt+C in the birth date") << "Setup"
                                             << "MaskEdit1" << alt << false;
    QTest::newRow("Alt+C in the first day") << "Details"
                                            << "MaskEdit2" << alt << false;
    QTest::newRow("Alt+C in the explanation") << "What is Biorhythm ?"
                                              << "Memo2" << alt << false;
    // The rows with true show that the fields do take a letter; without them the others could pass
    // on a field that accepts nothing at all.
    QTest::newRow("C in the first name") << "Setup"
                                         << "Edit1" << Qt::KeyboardModifiers() << true;
    QTest::newRow("C in the explanation") << "What is Biorhythm ?"
                                          << "Memo2" << Qt::KeyboardModifiers() << true;
    // AltGr, as Windows reports it.
    QTest::newRow("Ctrl+Alt+C in the first name") << "Setup"
                                                  << "Edit1" << (alt | Qt::ControlModifier) << true;
}

// Alt with a letter is a keyboard accelerator, never text: with "&Close" out of view on the Stop page,
// Alt+C types no "c" into the field that has the focus, which OK would then write.
void TestTForm2::acceleratorKeysTypeNothing() {
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, typed);
    Fixture f;
    f.form.setActivePage(page);
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    auto* field = f.form.findChild<QWidget*>(control);
    QVERIFY(field);
    // Reads either kind of field. The static_cast holds because every control in the table other
    // than the memo is a line edit; a row with another type of widget needs a branch of its own.
    const auto text = [field] {
        if (auto* memo = qobject_cast<QTextEdit*>(field))
            return memo->toPlainText();
        return static_cast<QLineEdit*>(field)->text();
    };
    field->setFocus(Qt::TabFocusReason);
    // Focus gained by Tab selects a line edit's text, and the next letter would replace it.
    // Setting the cursor drops the selection, so the letter is added to what is there.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setCursorPosition(0);
    const QString before = text();
    QTest::keyClick(field, Qt::Key_C, modifiers);
    // Counting finds the letter wherever the cursor stood, and the memo already holds the letter
    // many times, hence one more than before. Shift or not makes no difference to the count.
    if (typed)
        QCOMPARE(text().count(u'c', Qt::CaseInsensitive), before.count(u'c', Qt::CaseInsensitive) + 1);
    else
        QCOMPARE(text(), before);
    // The accelerator must not act either: pressing "&Close" from another page would hide the
    // window, and a moved focus or a changed page would show that the key went elsewhere.
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(f.form.activePage(), page);
    QVERIFY(f.form.isVisible());
}

// In each row exactly one of the three effects is true, so Enter that sets off another button's
// action, or a second one besides, fails the row.
void TestTForm2::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("chart");
    QTest::addColumn<bool>("written");
    QTest::newRow("Show Me") << "Details"
                             << "BitBtn8" << false << true << false;
    QTest::newRow("the hide button") << "Your Power"
                                     << "ShadowButton1" << true << false << false;
    // The Setup page is where Enter could be mistaken for OK. From the hide button it must hide
    // the window and write nothing, while from the date field it does work as OK.
    QTest::newRow("the hide button on the Setup page") << "Setup"
                                                       << "ShadowButton1" << true << false << false;
    QTest::newRow("OK") << "Setup"
                        << "BitBtn1" << false << false << true;
    QTest::newRow("the date field on the Setup page") << "Setup"
                                                      << "MaskEdit1" << false << false << true;
}

void TestTForm2::enterPressesTheFocusedButton() {
    QFETCH(QString, page);
    QFETCH(QString, focus);
    QFETCH(bool, hidden);
    QFETCH(bool, chart);
    QFETCH(bool, written);
    // Declared before the fixture and therefore destroyed after it, so the directory outlasts the
    // window that may write zentrel.ini into it.
    TempWorkingDir dir;
    Fixture f;
    f.form.setActivePage(page);
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    auto* control = f.form.findChild<QWidget*>(focus);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Return);
    QVERIFY(f.errors.messages().isEmpty());
    QCOMPARE(f.form.isHidden(), hidden);
    // The chart takes the place of the notebook in the same window, so a hidden notebook is the
    // sign that the chart is open.
    QCOMPARE(f.form.TabbedNotebook1()->isHidden(), chart);
    QCOMPARE(QFile::exists(dir.path() + QStringLiteral("/zentrel.ini")), written);
}

void TestTForm2::chartControlsReachableOnlyInTheChart() {
    Fixture f;
    f.form.setActivePage(QStringLiteral("Details"));
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    const QStringList chartButtons{"BitBtn5", "BitBtn4", "BitBtn6"};
    // Asks the accessibility state rather than the widget, as a screen reader would. The name must
    // belong to an existing control, since the result of findChild is used unchecked.
    const auto showing = [&f](const QString& name) {
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(f.form.findChild<QWidget*>(name));
        return !control->state().invisible;
    };
    // On the Details page the round has four stops: the tabs, MaskEdit2, BitBtn8 and
    // ShadowButton1. Eight presses go round twice and end where they began, so the walk can be
    // repeated for each name.
    const auto walk = [] {
        QStringList stops;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops << QApplication::focusWidget()->objectName();
        }
        return stops;
    };
    for (const QString& name : chartButtons) {
        QVERIFY2(!showing(name), qPrintable(name));
        QVERIFY2(!walk().contains(name), qPrintable(name));
    }
    QVERIFY(showing(QStringLiteral("BitBtn8")));
    QWidget* showMe = f.form.findChild<QWidget*>(QStringLiteral("BitBtn8"));
    // The walks left the focus elsewhere. It is put on the button both for Return to press it and
    // because the end of the test expects it back here.
    showMe->setFocus(Qt::TabFocusReason);
    QTest::keyClick(showMe, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // The form stays the active window: the chart is shown inside it and is no second window.
    // Opening it puts the focus on its Close button.
    QCOMPARE(QApplication::activeWindow(), &f.form);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("BitBtn4"));
    QVERIFY(!showing(QStringLiteral("BitBtn8")));
    const QStringList inChart = walk();
    for (const QString& name : chartButtons) {
        QVERIFY2(showing(name), qPrintable(name));
        QVERIFY2(inChart.contains(name), qPrintable(name));
    }
    // The notebook's controls lie behind the chart and must drop out of the tab order while it is
    // open.
    QVERIFY(!inChart.contains(QStringLiteral("MaskEdit2")));
    // Close: the window comes back active, with the focus where it was.
    f.form.findChild<QWidget*>(QStringLiteral("BitBtn4"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QCOMPARE(QApplication::activeWindow(), &f.form);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("BitBtn8"));
    QVERIFY(!showing(QStringLiteral("BitBtn4")));
}

// The names repeat the captions beside the fields without their trailing space: the label "Note
// here your first name " gives the name "Note here your first name".
void TestTForm2::screenReaderNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("Edit1") << "Edit1"
                           << "Note here your first name";
    QTest::newRow("MaskEdit1") << "MaskEdit1"
                               << "and there your birthdate...";
    QTest::newRow("MaskEdit2") << "MaskEdit2"
                               << "Note the first day of your projection.";
    QTest::newRow("Memo2") << "Memo2"
                           << "What is Biorhythm ?";
}

void TestTForm2::screenReaderNames() {
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    Fixture f;
    f.form.TabbedNotebook1();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(f.form.findChild<QWidget*>(name));
    QCOMPARE(field->text(QAccessible::Name), accessibleName);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Zentrel by Malvo"));
}

namespace {

// Every name of the role given that a screen reader finds below an accessible object, in the tree's order.
void readTree(QAccessibleInterface* object, QAccessible::Role role, QStringList& names) {
    for (int i = 0; i < object->childCount(); ++i) {
        QAccessibleInterface* child = object->child(i);
        QVERIFY(child);
        // A screen reader walks the tree in both directions, so each child must name this object
        // as its parent and be found again at its own index. A child left out of only one
        // direction is caught here.
        QCOMPARE(child->parent()->object(), object->object());
        QCOMPARE(object->indexOfChild(child), i);
        if (child->role() == role)
            names << child->text(QAccessible::Name);
        // A child's own name goes in before those of its descendants, which gives the list its
        // order.
        readTree(child, role, names);
    }
}

// The names a screen reader finds on a page shown in front.
QStringList namesOnPage(WindowFixture& f, const QString& page, QAccessible::Role role) {
    f.form.setActivePage(page);
    f.form.showWindow();
    // QVERIFY cannot be used in a function that returns a value. The empty list makes the caller's
    // comparison fail instead.
    if (!QTest::qWaitForWindowExposed(&f.form))
        return {};
    QStringList names;
    // The page widget carries its caption as object name, so one string both selects the page and
    // finds it.
    readTree(QAccessible::queryAccessibleInterface(f.form.findChild<QWidget*>(page)), role, names);
    return names;
}

} // namespace

void TestTForm2::aScreenReaderReadsEachCaptionOnce_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Details") << "Details" << QStringList{"Note the first day of your projection."};
    QTest::newRow("Setup") << "Setup"
                           << QStringList{"Note here your first name ", "and there your birthdate... "};
    QTest::newRow("Stop") << "Stop" << QStringList{"Zentrel...", "Click on the  button", "if you wanna stop"};
    QTest::newRow("Help") << "Help" << QStringList{"The Zentrel icons means : ", "Emotion", "Intellect"};
}

void TestTForm2::aScreenReaderReadsEachCaptionOnce() {
    QFETCH(QString, page);
    QFETCH(QStringList, captions);
    Fixture f;
    // The list may hold other texts of the page as well; each caption must be in it exactly once,
    // so both a missing and a doubled one fail.
    const QStringList texts = namesOnPage(f, page, QAccessible::StaticText);
    // A caption and the shadow drawn under it are two labels; the shadow is drawing, and is read nowhere.
    for (const QString& caption : captions)
        QVERIFY2(texts.count(caption) == 1, qPrintable(caption + QStringLiteral(" in ") + texts.join(u'|')));
    // Both are still drawn: the shadow keeps its place under the caption.
    for (QLabel* label : f.form.findChild<QWidget*>(page)->findChildren<QLabel*>()) {
        if (captions.contains(label->text()))
            QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
    }
}

void TestTForm2::helpPicturesAreNamedAfterTheirCycles() {
    Fixture f;
    // The order counts too. The extra parentheses keep the commas inside the braces from being
    // taken as separators of the macro's arguments.
    QCOMPARE(namesOnPage(f, QStringLiteral("Help"), QAccessible::Graphic),
             (QStringList{"Heart, the emotional cycle", "Bulb, the intellectual cycle",
                          "Tree, the physical cycle"}));
}

void TestTForm2::aScreenReaderReadsTheLevelsWithTheirCycles() {
    Fixture f;
    f.reading.EmotionalPercent = 28;
    f.reading.IntellectualPercent = 59;
    f.reading.PhysicalPercent = 43;
    f.form.setFirstName(QStringLiteral("Anna"));
    f.form.UpdatePowerPage();
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    const QString levels =
        QStringLiteral("Emotional 28 percent, Intellectual 59 percent, Physical 43 percent.");
    // The greeting is taken from the label rather than written out, so the checks below do not
    // depend on the day or the date pattern.
    const QString greeting = f.form.Label9()->text();
    QVERIFY(greeting.startsWith(QStringLiteral("Hello Anna, ")));
    // The greeting as it shows, then the levels; the window says the same while the page is in front.
    QAccessibleInterface* label9 = QAccessible::queryAccessibleInterface(f.form.Label9());
    QCOMPARE(label9->text(QAccessible::Name), greeting + u' ' + levels);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form);
    QCOMPARE(window->text(QAccessible::Description), greeting + u' ' + levels);
    const QStringList cycles{"Emotional", "Intellectual", "Physical"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QAccessible::queryAccessibleInterface(f.form.NeatoMeter(i))->text(QAccessible::Name),
                 cycles[i]);
    // The "Your Power" tab reads the same to a user who arrives on it by the arrow keys.
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(f.form.TabbedNotebook1()->tabBar());
    QCOMPARE(tabs->child(0)->text(QAccessible::Name), QStringLiteral("Your Power"));
    QCOMPARE(tabs->child(0)->text(QAccessible::Description), greeting + u' ' + levels);
    // The levels belong to the first tab alone; the others have nothing to add to their captions.
    QCOMPARE(tabs->child(1)->text(QAccessible::Description), QString());
    f.form.setActivePage(QStringLiteral("Help"));
    // With another page in front the window's description is empty, so a reader does not announce
    // levels that are not on view.
    QCOMPARE(window->text(QAccessible::Description), QString());
    // A new reading is read anew.
    f.reading.IntellectualPercent = 60;
    // The page has to be in front again before the window is asked, as its description is empty on
    // other pages. The interfaces fetched earlier are used once more, so they must answer with the
    // present text and not with a copy from before.
    f.form.setActivePage(QStringLiteral("Your Power"));
    f.form.UpdatePowerPage();
    QVERIFY(window->text(QAccessible::Description).contains(QStringLiteral("Intellectual 60 percent")));
    QVERIFY(label9->text(QAccessible::Name).contains(QStringLiteral("Intellectual 60 percent")));
}

void TestTForm2::desktopColoursDoNotReachTheWindow_data() {
    QTest::addColumn<bool>("fixedStyle");
    QTest::newRow("a dark desktop palette") << false;
    // Nothing in the test takes useFixedStyle() back, so this row comes after the plain one. A row
    // or slot placed after it would run with the style's effect still in force.
    QTest::newRow("a dark desktop palette, with the program's style") << true;
}

void TestTForm2::desktopColoursDoNotReachTheWindow() {
    QFETCH(bool, fixedStyle);
    // As a dark desktop theme gives it: light text on near-black.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    if (fixedStyle)
        useFixedStyle();
    {
        // The window is built after the dark palette is set, so it meets it from the start. The
        // inner block ends its life before the old palette returns, which keeps that change from
        // reaching it.
        Fixture f;
        f.form.setActivePage(QStringLiteral("Setup"));
        f.form.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        // The casts give all three pointers the same type, which a braced list in a range-based
        // for needs; a mask edit's own type would not match.
        for (QLineEdit* field : {f.form.Edit1(), static_cast<QLineEdit*>(f.form.MaskEdit1()),
                                 static_cast<QLineEdit*>(f.form.MaskEdit2())}) {
            QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::black));
        }
        QCOMPARE(f.form.Memo2()->palette().color(QPalette::Base), QColor(Qt::white));
        // The Help page has no picture: its free space is the window's silver.
        f.form.setActivePage(QStringLiteral("Help"));
        const QImage page = f.form.TabbedNotebook1()->currentWidget()->grab().toImage();
        // Both pixels lie in free space near the page's edges. At this height BitBtn3 takes up
        // only the columns from 106 to 232.
        QCOMPARE(page.pixelColor(2, 200), QColor(192, 192, 192));
        QCOMPARE(page.pixelColor(320, 200), QColor(192, 192, 192));
        // The hide button's text colour is checked only in the row that calls useFixedStyle(); in
        // the other row it is left open.
        if (fixedStyle)
            QCOMPARE(f.form.ShadowButton1()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    QApplication::setPalette(before);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because a class with Q_OBJECT declared in a .cpp file has its meta-object code compiled into
// that same file.
QTEST_MAIN(TestTForm2)
#include "tst_mainwindow.moc"
