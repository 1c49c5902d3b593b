/*
 * Runs the program inside a ProgramFixture, from a settings text of name and birth date or from
 * none, and checks what the user would see: three tray icons with their tool tips, the main
 * window, the popup and the error messages. Every test waits for startedUp before it checks its
 * program. The timer handlers are called directly, so a tick costs no waiting, while results that
 * arrive through the event loop are waited for with the QTRY macros. Some tests write the
 * fixture's reading, which the icon update and the flashing tick then turn into icon names. A new
 * day takes two steps: the clock is set, then clockChanged announces it.
 */
#include "app/program.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "model/reading.h"
#include "tray/trayicon.h"
#include "ui/mainwindow.h"
#include "widgets/maskedit.h"

#include "programfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace zentrel;

namespace {

// The day the fixture's clock shows at the start. The birth dates in the tests are chosen against
// it, so another day would change the expected levels.
const CalendarDate kToday{2026, 12, 20};

// Levels computed apart from the program: the phase of the day count within each period.
int expectedLevel(int dayCount, int period) {
    const long double pi = 3.14159265358979323846264338327950288L;
    // The remainder of a negative number is negative in C++; adding the period and taking the
    // remainder again brings the phase into 0 to period - 1. A count of -1 in a period of 28 gives
    // -1, then 27.
    const int phase = ((dayCount % period) + period) % period;
    // The sine runs from -1 to 1, so the level lies between 0 and 100. Seven days into a period of
    // 28 are a quarter turn, which gives 100; day 0 gives 50.
    return static_cast<int>(std::lround(50 + 50 * std::sin(2 * pi * phase / period)));
}

// Turns a level into the number at the end of an icon name. The level must not be above 100, as
// the last bound is what ends the loop.
int expectedDecile(int level) {
    // The eleven steps of the decile table, written out.
    const int upper[] = {5, 14, 25, 34, 45, 54, 65, 74, 85, 94, 100};
    // Each bound belongs to its own step: 25 passes 5 and 14 and stops at step 2, while 26 goes on
    // to step 3.
    int decile = 0;
    while (level > upper[decile])
        ++decile;
    return decile;
}

} // namespace

// Each test builds its own fixture, so no settings, clock or window carry over from one test to
// the next.
class TestTForm1 : public QObject {
    Q_OBJECT

  private slots:
    void settingsPath();
    void firstRunPath();
    void firstRunNameReplacesTheDesignText();
    void flashing_data();
    void flashing();
    void hourlyRefreshWhileFlashing();
    void newDayBringsItsReading();
    void newDayWithAnInvalidBirthDateShowsOneError();
    void refreshWaitsForTheHiddenWindow();
    void longToolTipIsCut();
    void controlCharactersInTheNameKeepTheTextsWhole_data();
    void controlCharactersInTheNameKeepTheTextsWhole();
    void invalidBirthDateAtStartUp();
    void withoutNotificationAreaTheWindowOpens();
    void windowFollowsTheNotificationArea();
    void windowTheUserOpenedStays();
    void windowWhenNoIconIsSeen();
    void rightClickOpensThePopup();
};

void TestTForm1::settingsPath() {
    ProgramFixture f("Anna;24/12/65\r\n");
    QTRY_VERIFY(f.startedUp());
    QVERIFY(f.errors.messages().isEmpty());
    // The start-up fills the hidden window without building its controls; they show the texts once built.
    QVERIFY(!f.form2().controlsBuilt());
    // The name can be asked for while the controls are still unbuilt. The checks that go through
    // the controls come after it, or controlsBuilt above would no longer show what the start-up
    // itself did.
    QCOMPARE(f.form2().FirstName(), QStringLiteral("Anna"));
    // With settings to read, the start-up timer is gone afterwards; a first run keeps it.
    QVERIFY(!f.form1().Timer1());
    QCOMPARE(f.form2().Edit1()->text(), QStringLiteral("Anna"));
    QCOMPARE(f.form2().MaskEdit1()->text(), QStringLiteral("24/12/65"));
    QCOMPARE(f.form2().MaskEdit2()->text(), QStringLiteral("20/12/26"));
    QVERIFY(!f.form2().isVisible());

    // From 24/12/1965 to 20/12/2026 are 22276 days. The phases are 16 of 28, 1 of 33 and 12 of 23,
    // the levels 28, 59 and 43, and so the icons emotio3, intel6 and physiq4.
    const int dayCount = *toDayNumber(kToday) - *toDayNumber({1965, 12, 24});
    // The three arrays share one order, emotional, intellectual, physical, which is also the order
    // of trayIcon(cycle).
    const int periods[3] = {28, 33, 23};
    const char* prefixes[3] = {"emotio", "intel", "physiq"};
    // Only %1 is a place for arg to fill; the lone % after it has no digit behind it and stays in
    // the text.
    const QString texts[3] = {QStringLiteral("Dear Anna, you have %1 % of your emotional power"),
                              QStringLiteral("Hello Anna, you have %1 % of your intellectual power"),
                              QStringLiteral("Well Anna, you have %1 % of your physical power")};
    for (int cycle = 0; cycle < 3; ++cycle) {
        const int level = expectedLevel(dayCount, periods[cycle]);
        const QString icon = QString::fromLatin1(prefixes[cycle]) + QString::number(expectedDecile(level));
        QCOMPARE(f.form1().iconName(cycle), icon);
        QCOMPARE(f.form1().trayIcon(cycle)->iconKey(), icon);
        QCOMPARE(f.form1().trayIcon(cycle)->ToolTip(), texts[cycle].arg(level));
    }
    // The flashing and the hourly refresh run; Timer3 rests, because it is needed only after the
    // window has been open.
    QVERIFY(f.form1().Timer2()->isActive());
    QVERIFY(f.form1().Timer4()->isActive());
    QVERIFY(!f.form1().Timer3()->isActive());
    QCOMPARE(f.form1().Timer2()->interval(), 1000);
    QCOMPARE(f.form1().Timer3()->interval(), 1000);
    QCOMPARE(f.form1().Timer4()->interval(), 3600000);
}

void TestTForm1::firstRunPath() {
    ProgramFixture f(std::nullopt);
    QTRY_VERIFY(f.startedUp());
    QVERIFY(f.form1().Timer1()); // disabled, not destroyed
    QVERIFY(f.form2().isVisible());
    QCOMPARE(f.form2().activePage(), QStringLiteral("Setup"));
    // The focus arrives through the event loop, after the window is shown, so it is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), f.form2().Edit1());
    // Without settings the field keeps its design text and does not show today's date.
    QCOMPARE(f.form2().MaskEdit2()->text(), QStringLiteral("01/01/01"));
    // The window is open, so Timer3 waits for it to be hidden. The flashing has not begun, as
    // there is no reading yet.
    QVERIFY(f.form1().Timer3()->isActive());
    QVERIFY(f.form1().Timer4()->isActive());
    QVERIFY(!f.form1().Timer2()->isActive());
    for (int cycle = 0; cycle < 3; ++cycle)
        QCOMPARE(f.form1().trayIcon(cycle)->iconKey(), QStringLiteral("1MAINICON"));
    // Until the first reading the tips are those of the design: none for the first icon, a text
    // for the third.
    QCOMPARE(f.form1().TrayIcon21()->ToolTip(), QString());
    QCOMPARE(f.form1().TrayIcon23()->ToolTip(), QString::fromUtf8("Voici votre degré physique"));

    // Closing the window without confirming reads the design texts.
    f.form2().close();
    // The window is hidden by now, so this tick takes the reading. Called while the window was
    // open, it would only have gone on waiting.
    f.form1().Timer3Timer();
    // The number is left out of the check, since it depends on the design birth date.
    QCOMPARE(f.form1().EmotionalIconName().left(6), QStringLiteral("emotio"));
    QVERIFY(f.form1().TrayIcon21()->ToolTip().startsWith(QStringLiteral("Dear First Name, you have ")));
    QVERIFY(f.form1().Timer2()->isActive());
}

void TestTForm1::firstRunNameReplacesTheDesignText() {
    ProgramFixture f(std::nullopt);
    QTRY_VERIFY(f.startedUp());
    QTRY_COMPARE(QApplication::focusWidget(), f.form2().Edit1());
    // The design text is selected as a whole, which is why typing replaces it and does not add to
    // it.
    QCOMPARE(f.form2().Edit1()->selectedText(), QStringLiteral("First Name"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zo"));
    // The letter outside ASCII is sent as text, with no key code of its own.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString::fromUtf8("ë"),
                        Qt::NoModifier);
    QCOMPARE(f.form2().Edit1()->text(), QString::fromUtf8("Zoë"));
    // Return in the name field confirms the page: no error is shown and the greeting takes up the
    // new name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.errors.messages(), QStringList());
    QVERIFY(f.form2().Label9()->text().startsWith(QString::fromUtf8("Hello Zoë, this is for today, ")));
}

void TestTForm1::flashing_data() {
    QTest::addColumn<int>("level");      // emotional level for the first tick
    QTest::addColumn<int>("laterLevel"); // and for the second
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("runsOn");
    // From 75 up the first tick shows "happy", from 25 down "attenti"; the next tick goes back to
    // the decile icon. The rows at 75 and 74 and at 25 and 26 hold the two limits.
    QTest::newRow("91 alternates with happy") << 91 << 91 << "happy"
                                              << "emotio9" << true;
    QTest::newRow("75 flashes") << 75 << 75 << "happy"
                                << "emotio8" << true;
    QTest::newRow("74 does not") << 74 << 74 << "emotio7"
                                 << "emotio7" << false;
    QTest::newRow("10 alternates with attention") << 10 << 10 << "attenti"
                                                  << "emotio1" << true;
    QTest::newRow("25 flashes") << 25 << 25 << "attenti"
                                << "emotio2" << true;
    QTest::newRow("26 does not") << 26 << 26 << "emotio3"
                                 << "emotio3" << false;
    // The level crosses from one end to the other between two ticks. The second tick shows the
    // other flash icon at once, with no decile icon in between.
    QTest::newRow("happy then low") << 91 << 10 << "happy"
                                    << "attenti" << true;
    QTest::newRow("attention then high") << 10 << 91 << "attenti"
                                         << "happy" << true;
    // A tick that finds an ordinary level stops the timer and leaves the icon alone, so "happy"
    // remains although the level is 50.
    QTest::newRow("flash icon stays when the level turns ordinary") << 91 << 50 << "happy"
                                                                    << "happy" << false;
}

void TestTForm1::flashing() {
    QFETCH(int, level);
    QFETCH(int, laterLevel);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, runsOn);
    ProgramFixture f(std::nullopt);
    QTRY_VERIFY(f.startedUp());
    // Braces allow no narrowing from int to the eight-bit field, hence the cast; the levels in the
    // rows fit it.
    f.reading = {0, static_cast<std::int8_t>(level), 50, 50};
    f.form1().UpdateTrayIcons();
    // A first run leaves the flashing timer stopped. It is started by hand so that the last check
    // can tell whether the ticks keep it running or stop it.
    f.form1().Timer2()->start();
    f.form1().Timer2Timer();
    QCOMPARE(f.form1().EmotionalIconName(), first);
    QCOMPARE(f.form1().TrayIcon21()->iconKey(), first);
    // The intellectual level is 50, so its icon keeps its decile while the emotional one flashes.
    QCOMPARE(f.form1().IntellectualIconName(), QStringLiteral("intel5"));
    // UpdateTrayIcons is not called again: the tick itself must look at the new level.
    f.reading.EmotionalPercent = static_cast<std::int8_t>(laterLevel);
    f.form1().Timer2Timer();
    QCOMPARE(f.form1().EmotionalIconName(), second);
    QCOMPARE(f.form1().Timer2()->isActive(), runsOn);
}

void TestTForm1::hourlyRefreshWhileFlashing() {
    // Born seven days ago: the emotional level is 100 today.
    ProgramFixture f("Anna;13/12/26\r\n");
    QTRY_VERIFY(f.startedUp());
    // Seven days are a quarter of the 28-day period, so the level is 100 and the decile 10.
    QCOMPARE(f.form1().EmotionalIconName(), QStringLiteral("emotio10"));
    f.form1().Timer2Timer();
    QCOMPARE(f.form1().EmotionalIconName(), QStringLiteral("happy"));
    // The hourly refresh puts the decile icon back in the middle of a flash but keeps the flashing
    // timer running, so the next tick shows "happy" again.
    f.form1().Timer4Timer();
    QCOMPARE(f.form1().EmotionalIconName(), QStringLiteral("emotio10"));
    QVERIFY(f.form1().Timer2()->isActive());
    f.form1().Timer2Timer();
    QCOMPARE(f.form1().EmotionalIconName(), QStringLiteral("happy"));
}

void TestTForm1::newDayBringsItsReading() {
    // Born today: all three at 50 %; tomorrow at 61, 59 and 63 %, none of them flashing.
    ProgramFixture f("Anna;20/12/26\r\n");
    QTRY_VERIFY(f.startedUp());
    QCOMPARE(f.form1().TrayIcon22()->ToolTip(),
             QStringLiteral("Hello Anna, you have 50 % of your intellectual power"));
    // While the day lasts a change of the clock leaves everything alone, even a reading the month chart
    // changed.
    f.reading.EmotionalPercent = 42;
    f.clockChanged();
    // Queued work gets its chance to run first; otherwise the checks could pass merely because
    // they came too early.
    QCoreApplication::processEvents();
    QCOMPARE(f.reading.EmotionalPercent, 42);
    QCOMPARE(f.form2().Label9()->text(), QStringLiteral("Hello Anna, this is for today, 20/12/2026."));

    // Setting the day alone tells the program nothing; clockChanged makes it look. With a day
    // count of 1 the levels are 61.1, 59.5 and 63.5 to one decimal, from unrounded values just
    // below the halves for the last two, so they round to 61, 59 and 63.
    f.clock.setToday({2026, 12, 21});
    f.clockChanged();
    // Only this tip is waited for. The checks after it do not wait, so the other tips, the icons
    // and the greeting must change in the same pass of the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(f.form1().TrayIcon22()->ToolTip(),
                              QStringLiteral("Hello Anna, you have 59 % of your intellectual power"), 2000);
    QCOMPARE(f.form1().TrayIcon21()->ToolTip(),
             QStringLiteral("Dear Anna, you have 61 % of your emotional power"));
    QCOMPARE(f.form1().TrayIcon23()->ToolTip(),
             QStringLiteral("Well Anna, you have 63 % of your physical power"));
    for (int cycle = 0; cycle < 3; ++cycle)
        QCOMPARE(f.form1().trayIcon(cycle)->iconKey(), QStringList({"emotio6", "intel6", "physiq6"})[cycle]);
    QCOMPARE(f.form2().Label9()->text(), QStringLiteral("Hello Anna, this is for today, 21/12/2026."));
    QVERIFY(f.errors.messages().isEmpty());
}

void TestTForm1::newDayWithAnInvalidBirthDateShowsOneError() {
    ProgramFixture f("Anna;13/12/26\r\n");
    QTRY_VERIFY(f.startedUp());
    // The start-up had a valid date, so the error can come only from the refresh for the new day.
    // February has no 31st.
    f.form2().MaskEdit1()->setText(QStringLiteral("31/02/26"));
    f.clock.setToday({2026, 12, 21});
    f.clockChanged();
    QTRY_COMPARE_WITH_TIMEOUT(f.errors.messages().size(), 1, 2000);
    QCOMPARE(f.errors.messages().first(), QStringLiteral("'31/02/26' is not a valid date."));
    // The day counts as taken up: no error box at every later check.
    f.clockChanged();
    QCoreApplication::processEvents();
    QCOMPARE(f.errors.messages().size(), 1);
}

void TestTForm1::refreshWaitsForTheHiddenWindow() {
    ProgramFixture f("Anna;24/12/65\r\n");
    QTRY_VERIFY(f.startedUp());
    // Another page is put in front first, so that the check below shows the click itself turning
    // to "Your Power".
    f.form2().setActivePage(QStringLiteral("Setup"));
    emit f.form1().TrayIcon22()->OnClick();
    QVERIFY(f.form2().isVisible());
    QCOMPARE(f.form2().activePage(), QStringLiteral("Your Power"));
    QVERIFY(f.form1().Timer3()->isActive());
    f.form2().Edit1()->setText(QStringLiteral("Bob"));
    f.form2().MaskEdit1()->setText(QStringLiteral("20/12/26"));
    // While the window is visible the tick takes nothing over and the timer stays on for another
    // try. The tip still begins with the old name, though the fields already say Bob.
    f.form1().Timer3Timer();
    QVERIFY(f.form1().Timer3()->isActive());
    QCOMPARE(f.form1().TrayIcon21()->ToolTip().left(8), QStringLiteral("Dear Ann"));

    f.form2().hide();
    // Stopped by hand, so that finding it active below proves that the refresh started it.
    f.form1().Timer2()->stop();
    f.form1().Timer3Timer();
    QVERIFY(!f.form1().Timer3()->isActive());
    QVERIFY(f.form1().Timer2()->isActive());
    // Bob is born today: a day count of 0 gives 50, which lies between 46 and 54, decile 5.
    QCOMPARE(f.form1().EmotionalIconName(), QStringLiteral("emotio5"));
    QCOMPARE(f.form1().TrayIcon21()->ToolTip(),
             QStringLiteral("Dear Bob, you have 50 % of your emotional power"));
}

void TestTForm1::longToolTipIsCut() {
    ProgramFixture f(std::nullopt);
    QTRY_VERIFY(f.startedUp());
    f.form2().Edit1()->setText(QStringLiteral("Abcdefghijklmno"));
    f.reading = {0, 100, 100, 100};
    f.form1().UpdateTrayIcons();
    const QString intellectual =
        QStringLiteral("Hello Abcdefghijklmno, you have 100 % of your intellectual power");
    // Makes sure that the sample is long enough to be cut: at 64 characters it loses its last two.
    QCOMPARE(intellectual.size(), 64);
    QCOMPARE(f.form1().TrayIcon22()->ToolTip(), intellectual.left(62));
    // The other two texts are 60 and 59 characters long, within the limit of 62, and stay whole.
    QCOMPARE(f.form1().TrayIcon21()->ToolTip(),
             QStringLiteral("Dear Abcdefghijklmno, you have 100 % of your emotional power"));
    QCOMPARE(f.form1().TrayIcon23()->ToolTip(),
             QStringLiteral("Well Abcdefghijklmno, you have 100 % of your physical power"));
}

// The columns are the bytes of the settings file, the name as it is read from them, and the name
// as the texts show it, with U+FFFD in place of the control character.
void TestTForm1::controlCharactersInTheNameKeepTheTextsWhole_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    const QString replaced = QStringLiteral("A\uFFFD"
                                            "B");
    // The length is given because a QByteArray made from a plain literal would end at the NUL.
    QTest::newRow("NUL") << QByteArray("A\0B;20/12/26\r\n", 15) << QStringLiteral("A") + QChar(u'\0') + u'B'
                         << replaced;
    // The literal is split because B is a hexadecimal digit: written in one piece, the escape
    // would take it in as part of the number.
    QTest::newRow("Ctrl-A") << QByteArray("A\x01"
                                          "B;20/12/26\r\n")
                            << QStringLiteral("A\x01"
                                              "B")
                            << replaced;
    QTest::newRow("line end") << QByteArray("A\nB;20/12/26\r\n") << QStringLiteral("A\nB") << replaced;
    QTest::newRow("DEL") << QByteArray("A\x7f"
                                       "B;20/12/26\r\n")
                         << QStringLiteral("A\x7f"
                                           "B")
                         << replaced;
    // The byte 0x81 is read as U+0081, itself a control character, and is shown replaced like the
    // others.
    QTest::newRow("unused place of the code page") << QByteArray("A\x81"
                                                                 "B;20/12/26\r\n")
                                                   << QStringLiteral("A\u0081"
                                                                     "B")
                                                   << replaced;
}

void TestTForm1::controlCharactersInTheNameKeepTheTextsWhole() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // Born today: all three at 50 %.
    ProgramFixture f(content);
    QTRY_VERIFY(f.startedUp());
    QVERIFY(f.errors.messages().isEmpty());
    // The name is read as the file has it, so that OK can say what is wrong with it.
    QCOMPARE(f.form2().FirstName(), name);
    // Tips and greeting must run on after the replaced character; a name that ended the text early
    // would lose the level.
    QCOMPARE(f.form1().TrayIcon21()->ToolTip(),
             QStringLiteral("Dear %1, you have 50 % of your emotional power").arg(shown));
    QCOMPARE(f.form1().TrayIcon22()->ToolTip(),
             QStringLiteral("Hello %1, you have 50 % of your intellectual power").arg(shown));
    QCOMPARE(f.form1().TrayIcon23()->ToolTip(),
             QStringLiteral("Well %1, you have 50 % of your physical power").arg(shown));
    QCOMPARE(f.form2().Label9()->text(),
             QStringLiteral("Hello %1, this is for today, 20/12/2026.").arg(shown));
}

void TestTForm1::invalidBirthDateAtStartUp() {
    ProgramFixture f("Anna;31/02/96\r\n");
    QTRY_VERIFY(f.startedUp());
    // The bad date is reported once, and the start-up still completes.
    QCOMPARE(f.errors.messages(), QStringList{QStringLiteral("'31/02/96' is not a valid date.")});
    QCOMPARE(f.errors.captions(), QStringList{QStringLiteral("Zentrel  by Malvo")});
    // No reading could be taken, so the icons keep their first picture and neither the flashing
    // nor the hourly refresh starts.
    for (int cycle = 0; cycle < 3; ++cycle)
        QCOMPARE(f.form1().trayIcon(cycle)->iconKey(), QStringLiteral("1MAINICON"));
    QVERIFY(!f.form1().Timer2()->isActive());
    QVERIFY(!f.form1().Timer4()->isActive());
    // The program goes on: a click still opens the window and the refresh tries again once it is hidden.
    emit f.form1().TrayIcon21()->OnClick();
    QVERIFY(f.form2().isVisible());
    QVERIFY(f.form1().Timer3()->isActive());
    f.form2().MaskEdit1()->setText(QStringLiteral("20/12/26"));
    f.form2().hide();
    f.form1().Timer3Timer();
    QCOMPARE(f.form1().EmotionalIconName(), QStringLiteral("emotio5"));
    // The refresh with the corrected date adds no second message to the one from the start-up.
    QCOMPARE(f.errors.messages().size(), 1);
}

void TestTForm1::withoutNotificationAreaTheWindowOpens() {
    // The second argument says that there is no notification area, which leaves the window as the
    // only way to reach the program.
    ProgramFixture f("Anna;24/12/65\r\n", false);
    QTRY_VERIFY(f.startedUp());
    QVERIFY(f.form2().isVisible());
    QCOMPARE(f.form2().activePage(), QStringLiteral("Your Power"));
    QVERIFY(
        f.form2().Label9()->text().startsWith(QStringLiteral("Hello Anna, this is for today, 20/12/2026.")));
}

// Whenever the last notification area goes, the window comes back on "Your Power"; when one comes again
// it goes away, unless the user has touched it meanwhile.
void TestTForm1::windowFollowsTheNotificationArea() {
    ProgramFixture f("Anna;24/12/65\r\n", true);
    QTRY_VERIFY(f.startedUp());
    QVERIFY(!f.form2().isVisible());
    // The page is changed while the window is hidden, so that its return must bring "Your Power"
    // back by itself.
    f.form2().setActivePage(QStringLiteral("Setup"));
    f.trayHost.setAvailable(false);
    QVERIFY(f.form2().isVisible());
    QCOMPARE(f.form2().activePage(), QStringLiteral("Your Power"));
    QVERIFY(f.form1().Timer3()->isActive());
    // Nobody has touched the window since it opened by itself, so it goes as soon as the area is
    // back.
    f.trayHost.setAvailable(true);
    QVERIFY(!f.form2().isVisible());
    f.trayHost.setAvailable(false);
    QVERIFY(f.form2().isVisible());
    // The key press must reach a window that is really on the screen, so its exposure is waited
    // for.
    QVERIFY(QTest::qWaitForWindowExposed(&f.form2()));
    // The End key counts as the user's touch and leaves the text in the field unchanged.
    QTest::keyClick(f.form2().Edit1(), Qt::Key_End);
    f.trayHost.setAvailable(true);
    QVERIFY(f.form2().isVisible());
    QVERIFY(f.errors.messages().isEmpty());
}

// A window the user has open is left as it is when the notification area goes and comes back; the first
// run's Setup page stays too.
void TestTForm1::windowTheUserOpenedStays() {
    ProgramFixture f("Anna;24/12/65\r\n", true);
    QTRY_VERIFY(f.startedUp());
    emit f.form1().TrayIcon21()->OnClick();
    // A page other than "Your Power" shows that the window is neither turned nor hidden when the
    // area goes and comes.
    f.form2().setActivePage(QStringLiteral("Details"));
    f.trayHost.setAvailable(false);
    f.trayHost.setAvailable(true);
    QVERIFY(f.form2().isVisible());
    QCOMPARE(f.form2().activePage(), QStringLiteral("Details"));

    // On a first run the window opened by itself, but for the setup: it must not be taken for one
    // that stands in for the icons.
    ProgramFixture first(std::nullopt, true);
    QTRY_VERIFY(first.startedUp());
    first.trayHost.setAvailable(false);
    first.trayHost.setAvailable(true);
    QVERIFY(first.form2().isVisible());
    QCOMPARE(first.form2().activePage(), QStringLiteral("Setup"));
}

// A notification area that shows none of the icons (a watcher that never answers, a tray that never
// embeds them) leaves the program as unseen as none: once the wait for the icons is over the window
// opens on "Your Power", and it goes again when an icon is seen, unless the user has touched it.
void TestTForm1::windowWhenNoIconIsSeen() {
    // A second program whose icons are seen runs alongside. Its window must still be hidden when
    // the other one opens, which shows that it is not the passing of time alone that opens it.
    ProgramFixture shown("Anna;24/12/65\r\n", true, {2026, 12, 20}, true);
    ProgramFixture f("Anna;24/12/65\r\n", true, {2026, 12, 20}, false);
    QTRY_VERIFY(f.startedUp());
    // Right after the start the window is still hidden, as the icons are given time to appear; the
    // next line waits until that time is over.
    QVERIFY(!f.form2().isVisible());
    QTRY_VERIFY(f.form2().isVisible());
    QCOMPARE(f.form2().activePage(), QStringLiteral("Your Power"));
    QVERIFY(!shown.form2().isVisible());
    f.trayHost.setShowsIcons(true);
    QVERIFY(!f.form2().isVisible());

    // The panel goes, and the one that comes instead shows nothing either: the window comes at once and
    // stays, touched, when the icons show at last.
    f.trayHost.setShowsIcons(false);
    f.trayHost.setAvailable(false);
    QVERIFY(f.form2().isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&f.form2()));
    f.trayHost.setAvailable(true);
    // Time passes in the event loop, so that a window hidden late, merely because an area is
    // available again, would be caught.
    QTest::qWait(400);
    QVERIFY(f.form2().isVisible());
    // From this key on the window is the user's, and icons seen later no longer hide it.
    QTest::keyClick(f.form2().Edit1(), Qt::Key_End);
    f.trayHost.setShowsIcons(true);
    QVERIFY(f.form2().isVisible());

    // Hidden by the user, the window does not come back by itself while icons are seen.
    f.form2().hide();
    // Leaves time for a window that wrongly came back to show itself.
    QTest::qWait(400);
    QVERIFY(!f.form2().isVisible());
    QVERIFY(f.errors.messages().isEmpty());
}

void TestTForm1::rightClickOpensThePopup() {
    ProgramFixture f("Anna;24/12/65\r\n");
    QTRY_VERIFY(f.startedUp());
    TForm4& popup = f.popup();
    emit f.form1().TrayIcon23()->OnRightClick(QPoint(10, 10));
    QVERIFY(popup.isVisible());
    // The popup has a fixed place on the screen and does not follow the click at 10, 10.
    QCOMPARE(popup.pos(), QPoint(535, 396));
    QTRY_COMPARE(QApplication::focusWidget(), popup.Button4());
}

// These tests show widgets and send keys to them, so they need a full QApplication.
QTEST_MAIN(TestTForm1)
#include "tst_traycontroller.moc"
