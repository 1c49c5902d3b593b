#include "app/aboutwindow.h"
#include "app/program.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "tray/trayicon.h"
#include "ui/mainwindow.h"
#include "widgets/bitbtn.h"

#include "programfixture.h"
#include "windowface.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace zentrel;

namespace {} // namespace

class TestPopupAbout : public QObject {
    Q_OBJECT

  private slots:
    void popupLayout_data();
    void popupLayout();
    void popupWindow();
    void popupPlace_data();
    void popupPlace();
    void popupFocusAndKeys();
    void popupTellsAScreenReaderItsChoices_data();
    void popupTellsAScreenReaderItsChoices();
    void okHidesThePopup();
    void aboutStartsTheAnimation();
    void aboutWhileOpenLeavesTheAnimation();
    void closeSwitchesTheIconsOff();
    void aboutWindow();
    void enterPressesTheFocusedPopupButton_data();
    void enterPressesTheFocusedPopupButton();
    void windowsClosedOrMinimisedByTheWindowManager();
    void windowRolesForScreenReaders_data();
    void windowRolesForScreenReaders();
};

void TestPopupAbout::popupLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Button4") << "Button4" << QRect(34, 16, 27, 15) << "Button4";
    // The rows are 17 pixels high but start 16 apart, so neighbouring buttons share one pixel row;
    // being 93 wide, they also reach one pixel past the popup's width of 92.
    QTest::newRow("Button1") << "Button1" << QRect(0, 0, 93, 17) << "O.K.";
    QTest::newRow("Button2") << "Button2" << QRect(0, 16, 93, 17) << "About Zentrel";
    QTest::newRow("Button3") << "Button3" << QRect(0, 32, 93, 17) << "Close";
}

void TestPopupAbout::popupLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    ProgramFixture f;
    // The button is looked up by its object name, so the names in the rows must match the object
    // names and not the captions.
    auto* button = f.popup().findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->text(), caption);
}

void TestPopupAbout::popupWindow() {
    ProgramFixture f;
    TForm4& popup = f.popup();
    QCOMPARE(popup.size(), QSize(92, 49));
    QVERIFY(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(popup.font().pixelSize(), 11);
    QCOMPARE(popup.windowTitle(), QStringLiteral("Form4"));
    // Later buttons lie over earlier ones: Button4 is under Button2, and each button over the one above.
    QCOMPARE(popup.childAt(47, 23), popup.Button2());
    // Row 16 belongs to Button1 (rows 0 to 16) as well as to Button2 (rows 16 to 32). Getting
    // Button2 here, and Button3 at row 32, proves the stacking order.
    QCOMPARE(popup.childAt(10, 16), popup.Button2());
    QCOMPARE(popup.childAt(10, 32), popup.Button3());
}

// The popup wants to stand at (535, 396). It moves left or up just far enough for its 92 x 49
// pixels to fit, but not past the screen's left or top edge.
void TestPopupAbout::popupPlace_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QPoint(535, 396);
    // 535 + 92 = 627 and 396 + 49 = 445: the smallest screen at the origin that leaves the place
    // as it is. One pixel less in width, two rows below, moves the popup to 534.
    QTest::newRow("just large enough") << QRect(0, 0, 627, 445) << QPoint(535, 396);
    // Both directions are short here: 512 - 92 = 420 and 384 - 49 = 335.
    QTest::newRow("1024 x 768 at scale 2") << QRect(0, 0, 512, 384) << QPoint(420, 335);
    QTest::newRow("one pixel too narrow") << QRect(0, 0, 626, 768) << QPoint(534, 396);
    // The wanted x of 535 lies left of this screen, which begins at 1024, so the popup goes to its
    // left edge; y still fits at 396.
    QTest::newRow("a second screen to the right") << QRect(1024, 0, 1280, 1024) << QPoint(1024, 396);
    QTest::newRow("a second screen below") << QRect(0, 768, 800, 600) << QPoint(535, 768);
    // Fitting the right edge would give 80 - 92 = -12. The left and top edges win, so the popup's
    // upper left corner stays on the screen.
    QTest::newRow("smaller than the popup") << QRect(0, 0, 80, 40) << QPoint(0, 0);
}

void TestPopupAbout::popupPlace() {
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    QCOMPARE(TForm4::placeOn(screen), place);
}

void TestPopupAbout::popupFocusAndKeys() {
    ProgramFixture f;
    TForm4& popup = f.popup();
    // The signal is emitted directly, so no real tray is needed. The null point it carries has no
    // influence on the place checked below.
    emit f.form1().TrayIcon21()->OnRightClick(QPoint());
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.pos(), QPoint(535, 396));
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    QCOMPARE(QApplication::focusWidget(), popup.Button4());
    // Enter and Space press the hidden button, which does nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(popup.isVisible());
    QVERIFY(!f.about().isVisible());
    QVERIFY(f.form1().TrayIcon21()->Active());
    // Tab moves the focus off Button4, so that the second right click has something to put back.
    QTest::keyClick(&popup, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), popup.Button1());
    // A further right click while open puts the focus back on Button4.
    emit f.form1().TrayIcon22()->OnRightClick(QPoint());
    QVERIFY(popup.isVisible());
    QCOMPARE(QApplication::focusWidget(), popup.Button4());
}

void TestPopupAbout::popupTellsAScreenReaderItsChoices_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("Form4") << "Form4"
                           << "Zentrel tray menu";
    QTest::newRow("Button4") << "Button4"
                             << "Zentrel tray menu, press Tab for its choices";
}

void TestPopupAbout::popupTellsAScreenReaderItsChoices() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    ProgramFixture f;
    f.popup().showPopup();
    QWidget* widget = control == QLatin1String("Form4") ? &f.popup() : f.popup().findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(face->text(QAccessible::Name), name);
    // The description names the three choices by their captions and the key that reaches them.
    const QString description = face->text(QAccessible::Description);
    for (const QString& choice : {QStringLiteral("Tab"), QStringLiteral("O.K."),
                                  QStringLiteral("About Zentrel"), QStringLiteral("Close")})
        QVERIFY2(description.contains(choice), qPrintable(description));
    // What the user sees keeps the captions of the window.
    QCOMPARE(f.popup().windowTitle(), QStringLiteral("Form4"));
    QCOMPARE(f.popup().Button4()->text(), QStringLiteral("Button4"));
}

void TestPopupAbout::okHidesThePopup() {
    ProgramFixture f;
    f.popup().showPopup();
    QTest::mouseClick(f.popup().Button1(), Qt::LeftButton);
    QVERIFY(!f.popup().isVisible());
    QVERIFY(!f.about().isVisible());
}

void TestPopupAbout::aboutStartsTheAnimation() {
    ProgramFixture f;
    f.popup().showPopup();
    QTest::mouseClick(f.popup().Button2(), Qt::LeftButton);
    QVERIFY(!f.popup().isVisible());
    QVERIFY(f.about().isVisible());
    QVERIFY(f.about().Timer1()->isActive());
    // The timer's period is 100 ms. No events are processed between the direct ticks below, so the
    // real timer cannot slip one in between.
    QCOMPARE(f.about().Timer1()->interval(), 100);
    // Nothing shows before the first tick; the first tick brings up Image1, the next Image2.
    QVERIFY(f.about().Image1()->isHidden() && f.about().Image2()->isHidden());
    f.about().Timer1Timer();
    QVERIFY(!f.about().Image1()->isHidden() && f.about().Image2()->isHidden());
    f.about().Timer1Timer();
    QVERIFY(f.about().Image1()->isHidden() && !f.about().Image2()->isHidden());
    // The direct ticks left Image2 showing. Image1 can now come back only by a tick of the running
    // timer, which proves that it is connected.
    QTRY_VERIFY(!f.about().Image1()->isHidden());
}

void TestPopupAbout::aboutWhileOpenLeavesTheAnimation() {
    ProgramFixture f;
    f.popup().showPopup();
    f.popup().Button2Click();
    f.about().Timer1Timer();
    QTest::qWait(60);
    // After about 60 of the 100 ms some 40 should be left. A restart would put this back to about
    // 100 and fail the last check, while the calls in between can only make it smaller.
    const int remaining = f.about().Timer1()->remainingTime();
    // On a slow system the timer may have ticked on its own by now: the picture shown is whichever it
    // came to, and must stay.
    const bool firstShown = !f.about().Image1()->isHidden();
    f.popup().showPopup();
    f.popup().Button2Click();
    QVERIFY(!f.popup().isVisible());
    QVERIFY(f.about().isVisible());
    QCOMPARE(!f.about().Image1()->isHidden(), firstShown);
    // Image2 is hidden exactly when Image1 shows, so the same flag serves for both comparisons.
    QCOMPARE(f.about().Image2()->isHidden(), firstShown);
    // The period was not restarted.
    QVERIFY2(f.about().Timer1()->remainingTime() <= remaining, "the animation timer was restarted");
}

void TestPopupAbout::closeSwitchesTheIconsOff() {
    ProgramFixture f;
    f.popup().showPopup();
    f.popup().Button2Click();
    // The popup is opened a second time so that Close is pressed while the About window is open
    // too.
    f.popup().showPopup();
    QTest::mouseClick(f.popup().Button3(), Qt::LeftButton);
    for (int cycle = 0; cycle < 3; ++cycle)
        QVERIFY(!f.form1().trayIcon(cycle)->Active());
}

void TestPopupAbout::aboutWindow() {
    ProgramFixture f;
    TForm3& about = f.about();
    QCOMPARE(about.windowTitle(), QStringLiteral("About Zentrel by Malvo"));
    QCOMPARE(about.size(), QSize(416, 362));
    QVERIFY(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(about.Label1()->text(), QStringLiteral("Zentrel version 1.04,96"));
    QCOMPARE(about.Label1()->geometry(), QRect(18, 24, 385, 49));
    QCOMPARE(about.Label1()->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(about.Label1()->font().pixelSize(), 21);
    QCOMPARE(about.Image1()->geometry(), QRect(230, 148, 83, 69));
    QCOMPARE(about.Image2()->geometry(), QRect(230, 148, 83, 69));
    QCOMPARE(about.BitBtn3()->geometry(), QRect(148, 316, 135, 31));
    QCOMPARE(about.BitBtn3()->text(), QStringLiteral("OK"));
    QCOMPARE(about.BitBtn3()->spacing(), 30);
    // OK's caption is in the face of the program's other windows, not the desktop's default.
    QCOMPARE(QFontInfo(about.BitBtn3()->font()).family(), windowsSansFace());
    QCOMPARE(QFontInfo(about.BitBtn3()->font()).pixelSize(), 11);

    // Enter presses OK, which stops the animation and hides the window; the last picture stays.
    about.startAnimation();
    about.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The pictures are there once the window shows.
    QCOMPARE(about.Image1()->pixmap().size(), QSize(80, 62));
    QVERIFY(about.Image1()->pixmap().toImage() != about.Image2()->pixmap().toImage());
    QVERIFY(!about.BitBtn3()->glyph().isNull());
    about.Timer1Timer();
    // The timer may have ticked on its own while the window came up (a slow system): the picture that
    // stays is whichever it came to.
    const bool firstShown = !about.Image1()->isHidden();
    QTest::keyClick(&about, Qt::Key_Return);
    QVERIFY(!about.isVisible());
    QVERIFY(!about.Timer1()->isActive());
    QCOMPARE(!about.Image1()->isHidden(), firstShown);
    QCOMPARE(about.Image2()->isHidden(), firstShown);
}

void TestPopupAbout::enterPressesTheFocusedPopupButton_data() {
    // The button's object name, followed by which of the two windows must be visible after Enter.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("popupShown");
    QTest::addColumn<bool>("aboutShown");
    QTest::newRow("O.K.") << "Button1" << false << false;
    QTest::newRow("About Zentrel") << "Button2" << false << true;
}

void TestPopupAbout::enterPressesTheFocusedPopupButton() {
    QFETCH(QString, button);
    QFETCH(bool, popupShown);
    QFETCH(bool, aboutShown);
    ProgramFixture f;
    f.popup().showPopup();
    QVERIFY(QTest::qWaitForWindowActive(&f.popup()));
    auto* focused = f.popup().findChild<QPushButton*>(button);
    // Opening the popup puts the focus on Button4, where Enter does nothing. Without this step the
    // key would not be tried on the button of the row.
    focused->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused, Qt::Key_Return);
    QCOMPARE(f.popup().isVisible(), popupShown);
    QCOMPARE(f.about().isVisible(), aboutShown);
}

void TestPopupAbout::windowsClosedOrMinimisedByTheWindowManager() {
    ProgramFixture f;
    TForm3& about = f.about();
    // The window manager's close box or Alt+F4 hides the About window; its animation stops with it.
    f.popup().showPopup();
    f.popup().Button2Click();
    QVERIFY(about.Timer1()->isActive());
    // close() sends the window a close event, as the window manager's close box does, and returns
    // true once the window has accepted it.
    QVERIFY(about.close());
    QVERIFY(about.isHidden());
    QVERIFY(!about.Timer1()->isActive());
    // Minimised windows come back un-minimised when the program shows them.
    about.showMinimized();
    f.popup().showPopup();
    f.popup().Button2Click();
    QVERIFY(!about.isMinimized());
    QVERIFY(about.isVisible());
    // The animation was stopped by close() above, so opening the window again has to start it
    // again.
    QVERIFY(about.Timer1()->isActive());
    TForm2& main = f.form2();
    main.showWindow();
    main.showMinimized();
    emit f.form1().TrayIcon21()->OnClick();
    QVERIFY(!main.isMinimized());
    QVERIFY(main.isVisible());
    main.showMaximized();
    main.showWindow();
    // showWindow() also undoes a maximised state and brings the window back to its fixed size.
    QVERIFY(!main.isMaximized());
    QCOMPARE(main.size(), QSize(349, 283));
}

void TestPopupAbout::windowRolesForScreenReaders_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("Form1") << "Form1" << int(QAccessible::Window) << "";
    QTest::newRow("Form2") << "Form2" << int(QAccessible::Window) << "Zentrel by Malvo";
    QTest::newRow("Form3") << "Form3" << int(QAccessible::Dialog) << "About Zentrel by Malvo";
    QTest::newRow("Form4") << "Form4" << int(QAccessible::Window) << "Zentrel tray menu";
}

void TestPopupAbout::windowRolesForScreenReaders() {
    QFETCH(QString, window);
    QFETCH(int, role);
    QFETCH(QString, name);
    ProgramFixture f;
    QWidget* found = nullptr;
    // The list covers the whole application, so the fixture has to be alive while it is searched.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == window)
            found = w;
    }
    QVERIFY(found);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(found);
    QCOMPARE(int(face->role()), role);
    if (!name.isEmpty())
        QCOMPARE(face->text(QAccessible::Name), name);
}

QTEST_MAIN(TestPopupAbout)
#include "tst_popupabout.moc"
