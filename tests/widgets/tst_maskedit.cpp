/*
 * Edits a TMaskEdit by keys, paste, menu, drop and input method and checks its text, cursor and
 * selection afterwards. A DateField fixture opens a window with the field focused and puts it into
 * the row's starting state, so each row works on a fresh field. Further tests cover text set
 * through the QLineEdit base, undo, what a screen reader is told, and how blanks are drawn, for
 * which the pixels are compared with an ordinary line edit beside the field.
 */
#include "widgets/maskedit.h"

#include "editpaths.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

using namespace zentrel;

namespace {

// As a starting cursor it selects the whole text; as an expected one it says that the starting
// text is still there and wholly selected. No real position is negative.
constexpr int kAllSelected = -1;

// A date field as the setup page has it, focused in a window of its own, with a control beside it.
struct DateField {
    DateField() {
        window.resize(260, 100);
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(27);
        for (QLineEdit* e : {static_cast<QLineEdit*>(&edit), &plain}) {
            e->setFont(arial);
            QPalette palette = e->palette();
            palette.setColor(QPalette::Text, Qt::black);
            palette.setColor(QPalette::Base, Qt::white);
            e->setPalette(palette);
        }
        // Both fields are 117 by 40, so cutting 4 pixels off each side leaves the same area, up to
        // x = 113, in either.
        edit.setGeometry(10, 10, 117, 40);
        plain.setGeometry(130, 10, 117, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit.setFocus();
    }
    // The field's text with a cursor at a position or the whole text selected.
    void start(const QString& text, int cursor) {
        // The text comes first, because setText drops the selection and moves the cursor to the
        // end.
        edit.setText(text);
        if (cursor == kAllSelected)
            edit.selectAll();
        else
            edit.setCursorPosition(cursor);
    }

    // Declared before its two child fields: they are members, not heap objects, so they must be
    // destroyed first and take themselves off the window's children, or the window would delete
    // them itself.
    QWidget window;
    TMaskEdit edit{QStringLiteral("!99/99/00;1;_"), &window};
    QLineEdit plain{&window}; // an ordinary line edit with the same font and colours, to compare with
};

} // namespace

class TestMaskEdit : public QObject {
    Q_OBJECT

  private slots:
    void aScreenReaderReadsTheWholeText_data();
    void aScreenReaderReadsTheWholeText();
    void editPaths_data();
    void editPaths();
    void emptyingKeys_data();
    void emptyingKeys();
    void undoBringsBackTheTextBeforeTheEdit_data();
    void undoBringsBackTheTextBeforeTheEdit();
    void textFromOutsideIsTheValue();
    void changesOutsideTheMaskAreRefused();
    void blanksShowOnlyWhileEditing();
};

void TestMaskEdit::editPaths_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");
    const QString date = QStringLiteral("01/01/01");
    QTest::newRow("typed with its slashes") << date << kAllSelected << "keys"
                                            << "24/12/65"
                                            << "24/12/65" << 8;
    QTest::newRow("typed without slashes") << date << kAllSelected << "keys"
                                           << "241265"
                                           << "24/12/65" << 8;
    QTest::newRow("one-digit groups closed by slashes") << date << kAllSelected << "keys"
                                                        << "5/6/97"
                                                        << " 5/ 6/97" << 8;
    QTest::newRow("a slash moves on to the next group") << QStringLiteral("24/12/65") << 0 << "keys"
                                                        << "1/"
                                                        << "14/12/65" << 3;
    // The slash after 24 belongs to the separator just reached; the second one leaves the empty
    // month and goes from 3 to 6. The first digit has already cleared the selected 01/01/01.
    QTest::newRow("a slash after a typed slash is not passed twice") << date << kAllSelected << "keys"
                                                                     << "24//"
                                                                     << "24/  /  " << 6;
    QTest::newRow("a letter over a selection changes nothing") << date << kAllSelected << "keys"
                                                               << "x" << date << kAllSelected;
    QTest::newRow("letters between digits are refused") << date << kAllSelected << "keys"
                                                        << "2a4x1265"
                                                        << "24/12/65" << 8;
    QTest::newRow("a blank is refused in a required place") << date << 6 << "keys"
                                                            << " " << date << 6;
    QTest::newRow("a blank in an optional place") << date << 0 << "keys"
                                                  << " "
                                                  << " 1/01/01" << 1;
    // The first six digits fill the mask and bring the cursor to 8; the 1999 after them finds no
    // place and is refused.
    QTest::newRow("no more than eight characters") << date << kAllSelected << "keys"
                                                   << "2412651999"
                                                   << "24/12/65" << 8;
    QTest::newRow("typed over a text OK has trimmed") << QStringLiteral("/  /") << kAllSelected << "keys"
                                                      << "24/12/65"
                                                      << "24/12/65" << 8;
    QTest::newRow("Ctrl+V") << date << kAllSelected << "Ctrl+V"
                            << "24/12/65"
                            << "24/12/65" << 8;
    QTest::newRow("Shift+Insert") << date << kAllSelected << "Shift+Insert"
                                  << "5/6/97"
                                  << " 5/ 6/97" << 8;
    QTest::newRow("Ctrl+V of letters changes nothing") << date << kAllSelected << "Ctrl+V"
                                                       << "abc" << date << kAllSelected;
    // The path ends in the label as QLineEdit translates it, so that it matches the standard
    // menu's entry in whatever language is loaded.
    QTest::newRow("menu Paste") << date << kAllSelected << "menu " + QLineEdit::tr("&Paste") << "24/12/65"
                                << "24/12/65" << 8;
    QTest::newRow("menu Paste of letters changes nothing")
        << date << kAllSelected << "menu " + QLineEdit::tr("&Paste") << "abc" << date << kAllSelected;
    QTest::newRow("menu Delete") << date << kAllSelected << "menu " + QLineEdit::tr("Delete") << ""
                                 << "  /  /  " << 0;
    QTest::newRow("menu Cut") << date << kAllSelected << "menu " + QLineEdit::tr("Cu&t") << ""
                              << "  /  /  " << 0;
    QTest::newRow("drop into a group") << date << 3 << "drop"
                                       << "12"
                                       << "01/12/01" << 6;
    QTest::newRow("drop of a date") << date << 0 << "drop"
                                    << "24/12/65"
                                    << "24/12/65" << 8;
    QTest::newRow("drop of letters changes nothing") << date << 0 << "drop"
                                                     << "abc" << date << 0;
    QTest::newRow("input method") << date << kAllSelected << "input method"
                                  << "241265"
                                  << "24/12/65" << 8;
}

void TestMaskEdit::editPaths() {
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);
    DateField f;
    f.start(start, cursor);
    editByPath(&f.edit, path, text);
    QCOMPARE(f.edit.text(), expected);
    if (expectedCursor == kAllSelected) {
        QCOMPARE(f.edit.selectedText(), start);
    } else {
        QVERIFY(!f.edit.hasSelectedText());
        QCOMPARE(f.edit.cursorPosition(), expectedCursor);
    }
    // Cut must also hand over what it took: the clipboard holds the text as it was before the
    // field was emptied.
    if (path.endsWith(QLineEdit::tr("Cu&t")))
        QCOMPARE(QGuiApplication::clipboard()->text(), start);
}

void TestMaskEdit::emptyingKeys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    // Key and modifiers travel as int, since a row's values must have exactly the column's type;
    // the test casts them back.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");
    const QString date = QStringLiteral("24/12/65");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // Fitting "/  /" into the mask finds slashes at 0 and 3, places that take digits, so
    // everything becomes blank; the cursor then goes from 4 to 3.
    QTest::newRow("Backspace after OK trimmed an empty date")
        << QStringLiteral("/  /") << 4 << int(Qt::Key_Backspace) << none << "  /  /  " << 3;
    QTest::newRow("Delete after OK trimmed an empty date")
        << QStringLiteral("/  /") << 0 << int(Qt::Key_Delete) << none << "  /  /  " << 0;
    QTest::newRow("Backspace on an empty date")
        << QStringLiteral("  /  /  ") << 8 << int(Qt::Key_Backspace) << none << "  /  /  " << 7;
    // From 3 the cursor passes the slash at 2 and blanks the 4 at place 1, where it stays; the
    // month does not move up.
    QTest::newRow("Backspace steps over a separator")
        << date << 3 << int(Qt::Key_Backspace) << none << "2 /12/65" << 1;
    QTest::newRow("Backspace at the start") << date << 0 << int(Qt::Key_Backspace) << none << date << 0;
    QTest::newRow("Delete on a digit") << date << 0 << int(Qt::Key_Delete) << none << " 4/12/65" << 0;
    QTest::newRow("Delete on a separator") << date << 2 << int(Qt::Key_Delete) << none << date << 2;
    QTest::newRow("Backspace on a selection")
        << date << kAllSelected << int(Qt::Key_Backspace) << none << "  /  /  " << 0;
    QTest::newRow("Ctrl+Backspace empties the group before the cursor")
        << date << 5 << int(Qt::Key_Backspace) << ctrl << "24/  /65" << 3;
    QTest::newRow("Ctrl+Delete empties the group after the cursor")
        << date << 3 << int(Qt::Key_Delete) << ctrl << "24/  /65" << 3;
    QTest::newRow("Ctrl+X") << date << kAllSelected << int(Qt::Key_X) << ctrl << "  /  /  " << 0;
}

void TestMaskEdit::emptyingKeys() {
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);
    DateField f;
    f.start(start, cursor);
    QTest::keyClick(&f.edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.edit.text(), expected);
    QCOMPARE(f.edit.cursorPosition(), expectedCursor);
}

void TestMaskEdit::undoBringsBackTheTextBeforeTheEdit_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("Ctrl+Z") << "Ctrl+Z";
    QTest::newRow("menu Undo") << "menu " + QLineEdit::tr("&Undo");
}

void TestMaskEdit::undoBringsBackTheTextBeforeTheEdit() {
    QFETCH(QString, path);
    DateField f;
    f.start(QStringLiteral("01/01/01"), kAllSelected);
    // One key over a selection does two things, emptying the date and setting the 2; a single undo
    // must take back both.
    QTest::keyClicks(&f.edit, QStringLiteral("2"));
    QCOMPARE(f.edit.text(), QStringLiteral("2 /  /  "));
    if (path == QLatin1String("Ctrl+Z"))
        QTest::keyClick(&f.edit, Qt::Key_Z, Qt::ControlModifier);
    else
        editByPath(&f.edit, path, QString());
    QCOMPARE(f.edit.text(), QStringLiteral("01/01/01"));
}

void TestMaskEdit::textFromOutsideIsTheValue() {
    DateField f;
    // Through the base class as through the field: one text, kept whole even where it does not fit.
    QLineEdit* asLineEdit = &f.edit;
    // setText is not virtual in QLineEdit, so a call through this pointer runs the base version,
    // whatever the field declares.
    asLineEdit->setText(QStringLiteral("24/12/1965"));
    QCOMPARE(f.edit.text(), QStringLiteral("24/12/1965"));
    QCOMPARE(f.edit.displayText(), QStringLiteral("24/12/1965"));
    QVERIFY(!f.edit.fits(f.edit.text()));
    // The first edit puts its digits into the mask's places.
    f.edit.setCursorPosition(0);
    // The first eight characters already suit their places, so 24/12/1965 becomes 24/12/19 and the
    // 65 is dropped; the 3 then replaces the 2 at the cursor.
    QTest::keyClicks(&f.edit, QStringLiteral("3"));
    QCOMPARE(f.edit.text(), QStringLiteral("34/12/19"));
}

void TestMaskEdit::changesOutsideTheMaskAreRefused() {
    DateField f;
    f.start(QStringLiteral("24/12/65"), 3);
    QLineEdit* asLineEdit = &f.edit;
    // With the cursor at 3, an ordinary line edit would grow to nine characters here, lose the
    // slash on backspace and lose the 1 on del; each would shift the later digits off their
    // places.
    asLineEdit->insert(QStringLiteral("9"));
    QCOMPARE(f.edit.text(), QStringLiteral("24/12/65"));
    asLineEdit->backspace();
    QCOMPARE(f.edit.text(), QStringLiteral("24/12/65"));
    asLineEdit->del();
    QCOMPARE(f.edit.text(), QStringLiteral("24/12/65"));
}

void TestMaskEdit::blanksShowOnlyWhileEditing() {
    DateField f;
    // Compared inside the frame and left of the cursor, which only the focused field draws.
    const auto inner = [](QLineEdit& e, int right) {
        // Takes x from 4 to right - 1 and 32 of the 40 rows, which leaves out the frame; one fixed
        // pixel format lets the images be compared.
        return e.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(4, 4, right - 4, 32));
    };
    f.start(QStringLiteral("  /1 /  "), 8);
    f.plain.setText(QStringLiteral("__/1_/__"));
    QCOMPARE(QApplication::focusWidget(), &f.edit);
    // Taken while the cursor stands after the last character, so the cut falls near the end of the
    // text.
    const int right = f.edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    QCOMPARE(inner(f.edit, right), inner(f.plain, right));
    // Selected, as the Tab key leaves the field, it shows no cursor.
    f.edit.setSelection(1, 4);
    // The plain field gets the same range, or the highlight alone would make the pictures differ.
    f.plain.setSelection(1, 4);
    QCOMPARE(inner(f.edit, 113), inner(f.plain, 113));

    f.edit.clearFocus();
    QCOMPARE(f.edit.text(), QStringLiteral("  /1 /  "));
    // Without the focus the blanks are drawn as blanks, so the plain field now needs spaces in
    // place of the underscores to match.
    f.plain.setText(QStringLiteral("  /1 /  "));
    QCOMPARE(inner(f.edit, 113), inner(f.plain, 113));
}

void TestMaskEdit::aScreenReaderReadsTheWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a date") << "20/12/26";
    QTest::newRow("a half date") << "15/03/  ";
}

void TestMaskEdit::aScreenReaderReadsTheWholeText() {
    QFETCH(QString, text);
    DateField f;
    f.start(text, kAllSelected);
    // Qt caches and owns this interface, so the test must not delete it.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&f.edit);
    QAccessibleTextInterface* reading = field->textInterface();
    QVERIFY(reading);
    // The two trailing blanks of the half date count too: "15/03/" is six characters, the whole
    // text eight.
    QCOMPARE(reading->characterCount(), 8);
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    // A reader that reads a line run by run of text attributes gets every character.
    for (int offset = 0; offset < 8; ++offset) {
        // Both start at -1, which attributes must overwrite; each of the eight offsets has to
        // report one run from 0 to 8, the end being the position after the last character.
        int start = -1;
        int end = -1;
        reading->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 8);
    }
    QCOMPARE(reading->selectionCount(), 1);
    int start = -1;
    int end = -1;
    reading->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 8);
    QCOMPARE(reading->cursorPosition(), 8);
    QCOMPARE(field->text(QAccessible::Value), text);
    QVERIFY(field->state().editable);
    // The characters lie left to right inside the field.
    const QRect first = reading->characterRect(0);
    const QRect last = reading->characterRect(7);
    QVERIFY(first.width() > 0);
    QVERIFY(last.left() > first.left());
    // characterRect answers in screen coordinates, so the field's own rectangle is mapped to the
    // screen before the comparison.
    QVERIFY(QRect(f.edit.mapToGlobal(QPoint(0, 0)), f.edit.size()).contains(last.center()));
    // Goes the other way round: a point in the middle of the first character must lead back to
    // offset 0.
    QCOMPARE(reading->offsetAtPoint(first.center()), 0);
}

QTEST_MAIN(TestMaskEdit)
#include "tst_maskedit.moc"
