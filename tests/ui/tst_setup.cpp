/*
 * Drives the Setup page through clicks, keys and focus events, and checks the error box, the bytes
 * of zentrel.ini, the active page and the field texts. Tests that need a window build a
 * SetupFixture of their own, so neither window nor folder passes from one test or data row to the
 * next. A press on OK ends in one of two ways: a written file and the Your Power page, or one
 * message with the file and page left as they were. The clock stands at 20 December 2026, on which
 * the greetings and day counts rest.
 */
#include "model/clock.h"
#include "ui/mainwindow.h"
#include "ui/setuppage.h"
#include "widgets/bitbtn.h"
#include "widgets/maskedit.h"
#include "widgets/neatometer.h"

#include "editpaths.h"
#include "tempworkingdir.h"
#include "windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#ifdef _WIN32
#include "fileinuse.h"
#else
#include <unistd.h>
#endif

using namespace zentrel;

namespace {

#ifndef _WIN32
// Goes by the effective user id, so a run under sudo counts as root too.
bool isRoot() {
    return geteuid() == 0;
}
#endif

// The main window on its Setup page, shown, in a working directory of its own.
struct SetupFixture : WindowFixture {
    // The body runs once the base and dir are built, so the folder is in place before the window
    // is shown. The wait is needed because tests compare QApplication::focusWidget(), which is
    // null while no window of the program has the focus.
    SetupFixture() {
        form.setActivePage(QStringLiteral("Setup"));
        form.showWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    // OK, as a click: its errors go to the error box.
    void pressOk() { form.findChild<TBitBtn*>(QStringLiteral("BitBtn1"))->click(); }
    // Sets both texts in code, without key events or a change of focus, so a test can place values
    // it does not type, such as a name holding NUL.
    void enter(const QString& name, const QString& date) {
        form.Edit1()->setText(name);
        form.MaskEdit1()->setText(date);
    }

    // As a member of the derived struct it is built after the window and destroyed before it.
    TempWorkingDir dir;
};

} // namespace

// Qt Test runs the private slots in the order declared, and runs a test once for each row that its
// _data slot adds.
class TestSetup : public QObject {
    Q_OBJECT

  private slots:
    void normalizeFirstName_data();
    void normalizeFirstName();
    void maskTyping_data();
    void maskTyping();
    void tabIntoTheDateReplacesIt();
    void maskRefusesAMissingYearDigit();
    void escapeAfterTheWindowWasLeft();
    void aPressElsewhereKeepsTheHalfDate_data();
    void aPressElsewhereKeepsTheHalfDate();
    void okWritesTheFileAndShowsTheReading();
    void okWritesTheDateAsEveryPathLeftIt_data();
    void okWritesTheDateAsEveryPathLeftIt();
    void enterPressesOk();
    void nameWithSemicolonWritesNothing();
    void nameWithControlCharacterWritesNothing_data();
    void nameWithControlCharacterWritesNothing();
    void invalidDateKeepsTheLastGoodSettings();
    void nameOutsideTheCodePageWritesNothing();
    void readOnlyFolderKeepsTheMeters();
    void futureBirthDate();
};

void TestSetup::normalizeFirstName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The literal is split after \x01 because a hex escape takes all the hex digits that follow:
    // "\x01Anna" would begin with the single character \x1A.
    QTest::newRow("blanks and controls at both ends") << " \t\x01"
                                                         "Anna\r\n "
                                                      << "Anna";
    // Only the very first letter stays a capital; the M after the hyphen is lowered as well.
    QTest::newRow("upper case") << "  ANNA-MARIA  "
                                << "Anna-maria";
    QTest::newRow("only ASCII letters change") << QString::fromUtf8("ÉRIC") << QString::fromUtf8("Éric");
    QTest::newRow("inner capitals") << "mcDonald"
                                    << "Mcdonald";
    // The cut falls after 15 characters: "o" is the fifteenth letter, and "pqrst" is dropped.
    QTest::newRow("20 characters") << "Abcdefghijklmnopqrst"
                                   << "Abcdefghijklmno";
    // This is the text the name field starts with, so OK on an untouched field writes "First name"
    // to the file.
    QTest::newRow("design text") << "First Name"
                                 << "First name";
    QTest::newRow("first character not a letter") << "9lives"
                                                  << "9lives";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
}

void TestSetup::normalizeFirstName() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(TForm2::normalizedFirstName(typed), kept);
    // The rule must leave its own result alone: OK puts the kept name back into the field, and the
    // next OK applies the rule to it again.
    QCOMPARE(TForm2::normalizedFirstName(kept), kept);
}

void TestSetup::maskTyping_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits step over the separators") << "241265"
                                                     << "24/12/65";
    // Typed blanks fill places as digits do: blank and 5 make the day, blank and 6 the month, and
    // the mask supplies both slashes.
    QTest::newRow("blanks in optional places") << " 5 697"
                                               << " 5/ 6/97";
    // The 5 first lands in the left place of its group; the slash then moves it to the right,
    // giving " 5", and the 6 goes the same way.
    QTest::newRow("a separator closes a group with leading blanks") << "5/6/97"
                                                                    << " 5/ 6/97";
    QTest::newRow("typed with its separators") << "24/12/65"
                                               << "24/12/65";
    // The "a" and "x" use up no place, so the digits around them close up to 241265.
    QTest::newRow("letters are refused") << "2a4x1265"
                                         << "24/12/65";
    // The first six digits fill every place, and the last four, "1999", find none and are dropped.
    QTest::newRow("no more than eight characters") << "2412651999"
                                                   << "24/12/65";
}

void TestSetup::maskTyping() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    SetupFixture f;
    TMaskEdit* edit = f.form.MaskEdit1();
    edit->setFocus();
    edit->selectAll();
    // Deleting the whole selection blanks the six digit places but leaves the separators standing,
    // so the text keeps its length of eight.
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("  /  /  "));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->text().size(), 8);
}

void TestSetup::tabIntoTheDateReplacesIt() {
    SetupFixture f;
    f.form.Edit1()->setFocus();
    // Nothing is selected or deleted by hand here: coming in by Tab must be enough for the six
    // digits to replace the 01/01/01 that the field starts with.
    QTest::keyClick(f.form.Edit1(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.form.MaskEdit1());
    QTest::keyClicks(f.form.MaskEdit1(), QStringLiteral("241265"));
    QCOMPARE(f.form.MaskEdit1()->text(), QStringLiteral("24/12/65"));
}

void TestSetup::maskRefusesAMissingYearDigit() {
    SetupFixture f;
    TMaskEdit* edit = f.form.MaskEdit1();
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);
    // Position 6 is the first digit of the year in "01/01/01". Delete blanks it in place without
    // closing the gap; unlike a blank in the day or month, this one is refused on leaving.
    edit->setCursorPosition(6);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("01/01/ 1"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(f.errors.messages(),
             QStringList{QStringLiteral("Invalid input value.  Use escape key to abandon changes.")});
    // The focus may come back only after the key click has returned, so this polls instead of
    // comparing once.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // Escape brings back the text from before the edit, so the next Tab leaves the field and the
    // message count stays at one.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QStringLiteral("01/01/01"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(f.errors.messages().size(), 1);
    QVERIFY(QApplication::focusWidget() != edit);
}

// The target is an object name, or "tab " and a title for a press on the tab bar; refused tells
// whether the press must bring up the message.
void TestSetup::aPressElsewhereKeepsTheHalfDate_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("refused");
    QTest::newRow("another tab") << "tab Details" << true;
    QTest::newRow("the hide button") << "ShadowButton1" << true;
    QTest::newRow("OK") << "BitBtn1" << true;
    QTest::newRow("the name field") << "Edit1" << true;
    // A press on a text leads nowhere: the field simply keeps the focus.
    QTest::newRow("a label") << "Label5" << false;
}

void TestSetup::aPressElsewhereKeepsTheHalfDate() {
    QFETCH(QString, target);
    QFETCH(bool, refused);
    SetupFixture f;
    TMaskEdit* edit = f.form.MaskEdit1();
    // With the Tab reason the keys replace the old date: "1503" fills day and month, and the year
    // is left blank instead of keeping 01.
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("1503"));
    QCOMPARE(edit->text(), QStringLiteral("15/03/  "));
    if (target.startsWith(QLatin1String("tab "))) {
        QTabBar* tabs = f.form.TabbedNotebook1()->tabBar();
        // The tab is chosen by its index, 1; the title after "tab " in the row is not looked up.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    } else {
        QTest::mouseClick(f.form.findChild<QWidget*>(target), Qt::LeftButton);
    }
    QCOMPARE(f.errors.messages(),
             refused ? QStringList{QStringLiteral("Invalid input value.  Use escape key to abandon changes.")}
                     : QStringList{});
    // A refused press must have no effect of its own: no change of page, no hidden window and, for
    // OK, no file.
    QCOMPARE(f.form.activePage(), QStringLiteral("Setup"));
    QVERIFY(f.form.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("15/03/  "));
    QVERIFY(!QFile::exists(f.dir.path() + QStringLiteral("/zentrel.ini")));
    // Once the date is whole, the same press goes where it leads.
    QTest::keyClicks(edit, QStringLiteral("97"));
    // The two digits complete the year without the cursor being moved, so the refusal must also
    // have left the cursor where typing stopped.
    QCOMPARE(edit->text(), QStringLiteral("15/03/97"));
    // Drops the refusal, so that the check below sees only messages from the second press.
    f.errors.clear();
    // Only the OK row repeats its press; the other rows end with the completed date.
    if (target == QLatin1String("BitBtn1")) {
        QTest::mouseClick(f.form.findChild<QWidget*>(target), Qt::LeftButton);
        QVERIFY(f.errors.messages().isEmpty());
        QCOMPARE(f.form.activePage(), QStringLiteral("Your Power"));
    }
}

void TestSetup::escapeAfterTheWindowWasLeft() {
    SetupFixture f;
    TMaskEdit* edit = f.form.MaskEdit1();
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("2412"));
    // Another window comes and goes (an error box, Alt+Tab): the edit goes on.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Both events go straight to the field with the reason Qt gives when a whole window loses or
    // gains activation; the focus widget itself does not change.
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &out);
    QApplication::sendEvent(edit, &in);
    QCOMPARE(edit->text(), QStringLiteral("24/12/  "));
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape goes back to 01/01/01 and not to the half date, so the FocusIn above must not have
    // taken "24/12/  " as a new starting text.
    QCOMPARE(edit->text(), QStringLiteral("01/01/01"));
    QVERIFY(f.errors.messages().isEmpty());
}

void TestSetup::okWritesTheFileAndShowsTheReading() {
    SetupFixture f;
    f.enter(QStringLiteral("  ANNA "), QStringLiteral("24/12/65"));
    QTest::mouseClick(f.form.findChild<TBitBtn*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QVERIFY(f.errors.messages().isEmpty());
    // The raw bytes are compared, so the CR LF line end is checked on every platform.
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    QCOMPARE(f.form.Edit1()->text(), QStringLiteral("Anna"));
    QCOMPARE(f.form.activePage(), QStringLiteral("Your Power"));
    QCOMPARE(f.form.Label9()->text(), QStringLiteral("Hello Anna, this is for today, 20/12/2026."));
    // The two-digit year 65 stands for 1965. The difference is 61 years less 4 days, or 22276
    // days.
    const int dayCount = *toDayNumber({2026, 12, 20}) - *toDayNumber({1965, 12, 24});
    QCOMPARE(f.reading.DayCount, dayCount);
    // The meter holds a whole number, so the percentage is cut to an int before the comparison.
    QCOMPARE(f.form.NeatoMeter(0)->Completed(), int(f.reading.EmotionalPercent));
    QVERIFY(f.form.isVisible());
}

void TestSetup::okWritesTheDateAsEveryPathLeftIt_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("typed with its slashes") << "keys"
                                            << "24/12/65";
    QTest::newRow("Ctrl+V") << "Ctrl+V"
                            << "24/12/65";
    // The entry is named through QLineEdit's own translation, so the row still matches its menu
    // when Qt's texts are translated.
    QTest::newRow("menu Paste") << "menu " + QLineEdit::tr("&Paste") << "24/12/65";
    QTest::newRow("drop") << "drop"
                          << "24/12/65";
}

void TestSetup::okWritesTheDateAsEveryPathLeftIt() {
    QFETCH(QString, path);
    QFETCH(QString, text);
    SetupFixture f;
    f.form.Edit1()->setFocus();
    QTest::keyClick(f.form.Edit1(), Qt::Key_Tab);
    TMaskEdit* edit = f.form.MaskEdit1();
    QCOMPARE(QApplication::focusWidget(), edit);
    // The drop row starts from position 0 instead of the state that Tab left.
    if (path == QLatin1String("drop"))
        edit->setCursorPosition(0);
    editByPath(edit, path, text);
    QCOMPARE(edit->displayText(), text);
    // Return in the date field presses OK. The name was never touched, so the file gets the
    // starting text after the first-name rule.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(f.errors.messages().isEmpty());
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("First name;24/12/65\r\n"));
}

void TestSetup::enterPressesOk() {
    SetupFixture f;
    f.enter(QStringLiteral("bob"), QStringLiteral("01/02/03"));
    f.form.Edit1()->setFocus();
    // Here Return is pressed in the name field; the file shows that the rule was applied on this
    // way to OK too, as "bob" became "Bob".
    QTest::keyClick(f.form.Edit1(), Qt::Key_Return);
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("Bob;01/02/03\r\n"));
    QCOMPARE(f.form.activePage(), QStringLiteral("Your Power"));
}

void TestSetup::nameWithSemicolonWritesNothing() {
    SetupFixture f;
    // An earlier file is put in place first, so that a write of any kind would show as changed
    // bytes.
    f.dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    f.enter(QStringLiteral("anna;maria"), QStringLiteral("01/02/03"));
    f.pressOk();
    QCOMPARE(f.errors.messages(),
             QStringList{QStringLiteral("A first name cannot hold \";\", which separates it from the birth "
                                        "date in the settings file.")});
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    // The name is put in order even when it is then refused: the field shows a capital A, and the
    // semicolon stays for the user to correct.
    QCOMPARE(f.form.Edit1()->text(), QStringLiteral("Anna;maria"));
    QCOMPARE(f.form.activePage(), QStringLiteral("Setup"));
}

void TestSetup::nameWithControlCharacterWritesNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code"); // of the character named, or empty when OK writes
    QTest::addColumn<QByteArray>("file");
    // The same bytes that the test writes beforehand: a refused row expects to read them back
    // unchanged.
    const QByteArray before("Anna;24/12/65\r\n");
    QTest::newRow("Ctrl-Z") << QStringLiteral("an\x1a"
                                              "na")
                            << "001A" << before;
    QTest::newRow("NUL") << QStringLiteral("an") + QChar(u'\0') + QStringLiteral("na") << "0000" << before;
    // With two control characters in the name, the message gives the first one, 000D, and not
    // 000A.
    QTest::newRow("line end") << QStringLiteral("an\r\nna") << "000D" << before;
    QTest::newRow("tab") << QStringLiteral("an\tna") << "0009" << before;
    QTest::newRow("DEL") << QStringLiteral("an\x7fna") << "007F" << before;
    // The first-name rule takes the ones at either end away before OK writes.
    QTest::newRow("at the ends") << QStringLiteral("\x1a"
                                                   "anna\r\n")
                                 << "" << QByteArray("Anna;01/02/03\r\n");
}

void TestSetup::nameWithControlCharacterWritesNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QByteArray, file);
    SetupFixture f;
    f.dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    f.enter(typed, QStringLiteral("01/02/03"));
    f.pressOk();
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), file);
    // An empty code marks the row in which OK succeeds, so it expects no message and a change of
    // page.
    if (code.isEmpty()) {
        QVERIFY(f.errors.messages().isEmpty());
        QCOMPARE(f.form.activePage(), QStringLiteral("Your Power"));
        return;
    }
    QCOMPARE(f.errors.messages(), QStringList{QStringLiteral("A first name cannot hold the control character "
                                                             "U+%1, which the settings file cannot keep.")
                                                  .arg(code)});
    QCOMPARE(f.form.activePage(), QStringLiteral("Setup"));
    // Only the ends are trimmed, so the refused character is still inside the name shown in the
    // field.
    QCOMPARE(f.form.Edit1()->text(), SetupPage::normalizedFirstName(typed));
}

void TestSetup::invalidDateKeepsTheLastGoodSettings() {
    SetupFixture f;
    f.dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    f.enter(QStringLiteral("Anna"), QStringLiteral("24/12/65"));
    f.pressOk();
    // The first OK was good, and its greeting is kept to prove that the second one leaves the page
    // alone.
    const QString greeting = f.form.Label9()->text();
    // The good OK moved on to Your Power, so the test has to go back before it can enter again.
    f.form.setActivePage(QStringLiteral("Setup"));
    // Every place of the mask is filled, but February has no 31st, so the refusal comes from OK
    // and not from the mask.
    f.enter(QStringLiteral("  BOB"), QStringLiteral("31/02/96"));
    f.pressOk();
    QCOMPARE(f.errors.messages(), QStringList{QStringLiteral("'31/02/96' is not a valid date.")});
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    // The field already shows the new name in its kept form, while file and greeting still belong
    // to Anna.
    QCOMPARE(f.form.Edit1()->text(), QStringLiteral("Bob"));
    QCOMPARE(f.form.Label9()->text(), greeting);
    QCOMPARE(f.form.activePage(), QStringLiteral("Setup"));
}

void TestSetup::nameOutsideTheCodePageWritesNothing() {
    SetupFixture f;
    f.dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    f.enter(QString::fromUtf8("Łukasz"), QStringLiteral("01/02/03"));
    f.pressOk();
    QCOMPARE(f.errors.messages().size(), 1);
    // The message must quote the character that stopped the write, not just report a failure.
    QVERIFY(f.errors.messages().first().contains(QString::fromUtf8("\"Ł\"")));
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    QCOMPARE(f.form.activePage(), QStringLiteral("Setup"));
}

void TestSetup::readOnlyFolderKeepsTheMeters() {
    SetupFixture f;
    // Fills the Your Power page before OK is pressed, so there is a greeting and a meter value
    // that the failed write must leave alone.
    f.form.UpdatePowerPage();
#ifdef _WIN32
    // Windows keeps a working folder from being removed and lets an administrator write into a read-only
    // one; a settings file that another program holds open stops the write for everyone.
    f.dir.write(QStringLiteral("zentrel.ini"), "Bob;01/02/03\r\n");
    {
        // Holds the file until the end of the block; it is let go before the test reads the file
        // back.
        const FileInUse inUse(f.dir.filePath(QStringLiteral("zentrel.ini")));
        QVERIFY(inUse.held());
        f.enter(QStringLiteral("Anna"), QStringLiteral("24/12/65"));
        f.pressOk();
    }
    QCOMPARE(f.errors.messages().size(), 1);
    const QString start =
        QStringLiteral("Cannot write %1: ").arg(f.dir.filePath(QStringLiteral("zentrel.ini")));
    // Only the start is compared; the reason after the colon is left open, and the whole message
    // is printed on a mismatch.
    QVERIFY2(f.errors.messages().first().startsWith(start), qPrintable(f.errors.messages().first()));
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("Bob;01/02/03\r\n"));
#else
    // A read-only folder stops an ordinary user; root, as CI runs, is stopped by a folder that is gone.
    const bool asRoot = isRoot();
    if (asRoot)
        QVERIFY(QDir().rmdir(f.dir.path()));
    else
        QVERIFY(QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    f.enter(QStringLiteral("Anna"), QStringLiteral("24/12/65"));
    f.pressOk();
    // Write permission comes back before the checks, because a failed check returns at once and
    // would leave the folder locked.
    if (!asRoot)
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(f.errors.messages().size(), 1);
    // The message names the file with its folder, and a folder that is gone says so.
    const QString reason = asRoot ? QStringLiteral("The working folder has been removed.")
                                  : QStringLiteral("Permission denied.");
    QCOMPARE(
        f.errors.messages().first(),
        QStringLiteral("Cannot write %1: %2").arg(f.dir.filePath(QStringLiteral("zentrel.ini")), reason));
#endif
    // Neither the date nor the name of the failed OK reached the page: the meter stays at 0 and
    // the greeting keeps the starting name.
    QCOMPARE(f.form.NeatoMeter(0)->Completed(), 0);
    QCOMPARE(f.form.Label9()->text(), QStringLiteral("Hello First Name, this is for today, 20/12/2026."));
    QCOMPARE(f.form.activePage(), QStringLiteral("Setup"));
    QCOMPARE(f.form.Edit1()->text(), QStringLiteral("Anna"));
}

void TestSetup::futureBirthDate() {
    SetupFixture f;
    f.enter(QStringLiteral("Zoe"), QStringLiteral("30/12/26"));
    // The year 26 is read as 2026, ten days after the fixture's today, so the count is 20 less 30,
    // or -10. A birth date in the future is accepted and written like any other.
    f.pressOk();
    QVERIFY(f.errors.messages().isEmpty());
    QCOMPARE(f.reading.DayCount, -10);
    QCOMPARE(f.dir.read(QStringLiteral("zentrel.ini")), QByteArray("Zoe;30/12/26\r\n"));
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included here.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
