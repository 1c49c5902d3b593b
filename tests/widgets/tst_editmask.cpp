/*
 * Runs single edits through an EditMask built from one date mask and checks the text and cursor
 * each gives, or that the mask refuses it. A table row holds a text, a cursor, an optional
 * selection and a named action; the test fits the text into the mask, lets change call the
 * matching mask method and compares what comes back. An empty optional stands for a refusal. A
 * second test asks the mask directly about its size, blanks and completeness.
 */
#include "widgets/editmask.h"

#include <QtTest>

using namespace zentrel;

namespace {

constexpr int kNoSelection = -1;
// Marks a refusal in the expected column; this mask takes no letters, so no real result can equal
// it.
const QString kRefused = QStringLiteral("refused");

// One change of the mask's rules by name: "type <chars>", "backspace", "delete", "group before",
// "group after", "to end", "all", or "start" (only the text fitted into the mask).
std::optional<EditMask::Edit> change(const EditMask& mask, const EditMask::Edit& from, const QString& action,
                                     int selectionStart, int selectionEnd) {
    // The five characters of "type " are cut off and the rest goes in as one call, so a row can
    // hold a whole paste. Only this action uses the selection.
    if (action.startsWith(QStringLiteral("type ")))
        return mask.type(from, action.mid(5), selectionStart, selectionEnd);
    if (action == QStringLiteral("backspace"))
        return mask.backspace(from);
    if (action == QStringLiteral("delete"))
        return mask.deleteForward(from);
    if (action == QStringLiteral("group before"))
        return mask.deleteGroupBefore(from);
    if (action == QStringLiteral("group after"))
        return mask.deleteGroupAfter(from);
    if (action == QStringLiteral("to end"))
        return mask.deleteToEnd(from);
    if (action == QStringLiteral("all"))
        return mask.deleteAll(from);
    if (action == QStringLiteral("start"))
        return from;
    // A misspelt action stops the whole run here; qFatal does not return, so no value is needed
    // after it.
    qFatal("unknown action %s", qPrintable(action));
}

} // namespace

class TestEditMask : public QObject {
    Q_OBJECT

  private slots:
    void changes_data();
    void changes();
    void shapeAndCompleteness();
};

void TestEditMask::changes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");
    const QString empty = QStringLiteral("  /  /  ");
    const QString date = QStringLiteral("24/12/65");
    const int none = kNoSelection;
    // Typing, pasting and dropping: one character after the other at the cursor.
    QTest::newRow("digits step over the separators")
        << empty << 0 << none << none << "type 241265" << date << 8;
    QTest::newRow("a slash right after a step is passed")
        << empty << 0 << none << none << "type 24/12/65" << date << 8;
    // The lone 1 moves to the right place of its group when the slash closes it, so 1/3/99 becomes
    // " 1/ 3/99".
    QTest::newRow("a slash ends a short group") << empty << 0 << none << none << "type 1/3/99"
                                                << " 1/ 3/99" << 8;
    // Ends at 6, not 5: filling the second group takes the cursor past the separator, and the year
    // is left as it was.
    QTest::newRow("a paste fills the groups it reaches") << " 1/ 3/99" << 0 << none << none << "type 15/06"
                                                         << "15/06/99" << 6;
    QTest::newRow("a letter is refused") << date << 0 << none << none << "type x" << kRefused << 0;
    QTest::newRow("nothing taken is refused") << date << 0 << none << none << "type -x" << kRefused << 0;
    QTest::newRow("past the end is refused") << date << 8 << none << none << "type 1" << kRefused << 8;
    QTest::newRow("a blank on a required place is refused")
        << date << 6 << none << none << "type _" << kRefused << 6;
    QTest::newRow("a blank empties an optional place") << date << 0 << none << none << "type _"
                                                       << " 4/12/65" << 1;
    QTest::newRow("a slash with no separator after the cursor is refused")
        << date << 6 << none << none << "type /" << kRefused << 6;
    // A selection is replaced once the mask takes the first character.
    QTest::newRow("typing replaces the selection") << date << 8 << 0 << 8 << "type 0"
                                                   << "0 /  /  " << 1;
    QTest::newRow("a refused character keeps the selection")
        << date << 8 << 0 << 8 << "type x" << kRefused << 8;
    // A slash replaces nothing: the selected 24 stays and the cursor goes from 0 past the
    // separator at 2 to 3.
    QTest::newRow("a slash moves on from the selection's start")
        << date << 2 << 0 << 2 << "type /" << date << 3;
    // The emptying keys blank places and never shift the rest.
    QTest::newRow("backspace over a separator") << date << 3 << none << none << "backspace"
                                                << "2 /12/65" << 1;
    QTest::newRow("backspace at the start") << date << 0 << none << none << "backspace" << date << 0;
    QTest::newRow("delete on a separator") << date << 2 << none << none << "delete" << date << 2;
    QTest::newRow("delete at the cursor") << date << 3 << none << none << "delete"
                                          << "24/ 2/65" << 3;
    QTest::newRow("the group before the cursor") << date << 5 << none << none << "group before"
                                                 << "24/  /65" << 3;
    QTest::newRow("the group after the cursor") << date << 3 << none << none << "group after"
                                                << "24/  /65" << 3;
    QTest::newRow("to the end") << date << 4 << none << none << "to end"
                                << "24/1 /  " << 4;
    QTest::newRow("all of it") << date << 4 << none << none << "all" << empty << 0;
    // A text set from outside that does not fit gets its digits into the mask's places at the first edit.
    QTest::newRow("a text from outside") << "1/1/2001" << 3 << none << none << "start"
                                         << "1 / 2/01" << 3;
    // The text is first filled up to eight characters with the cursor kept at 5, a separator, so
    // the 1 lands at 6 and the cursor ends at 7.
    QTest::newRow("a short text from outside") << "24" << 5 << none << none << "type 1"
                                               << "24/  /1 " << 7;
}

void TestEditMask::changes() {
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);
    const EditMask mask(QStringLiteral("!99/99/00;1;_"));
    // start keeps a character only where it suits the place at the same position: in 1/1/2001 the
    // slashes at 1 and 3 become blanks and the 2 at 4 stays, giving "1 / 2/01".
    const std::optional<EditMask::Edit> edit =
        change(mask, mask.start(text, cursor), action, selectionStart, selectionEnd);
    if (expected == kRefused) {
        // A refused row ends here, since there is no edit to look into; its expected cursor is not
        // compared.
        QVERIFY(!edit);
        return;
    }
    QVERIFY(edit);
    QCOMPARE(edit->text, expected);
    QCOMPARE(edit->cursor, expectedCursor);
    QVERIFY(mask.fits(edit->text));
}

void TestEditMask::shapeAndCompleteness() {
    const EditMask mask(QStringLiteral("!99/99/00;1;_"));
    QCOMPARE(mask.size(), 8);
    QCOMPARE(mask.emptyText(), QStringLiteral("  /  /  "));
    QVERIFY(mask.fits(QStringLiteral(" 1/ 3/99")));
    // Six characters are too few for the mask; the next text has the right length but dashes where
    // the mask has slashes.
    QVERIFY(!mask.fits(QStringLiteral("1/3/99")));
    QVERIFY(!mask.fits(QStringLiteral("15-03-99")));
    QVERIFY(mask.isComplete(QStringLiteral(" 1/ 3/99")));
    // Blanks in the day and month are allowed, but the last two places must be filled.
    QVERIFY(!mask.isComplete(QStringLiteral("15/03/9 ")));
    QCOMPARE(mask.shown(QStringLiteral(" 1/ 3/9 ")), QStringLiteral("_1/_3/9_"));
}

QTEST_GUILESS_MAIN(TestEditMask)
#include "tst_editmask.moc"
