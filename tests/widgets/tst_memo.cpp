#include "widgets/memo.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

using namespace zentrel;

namespace {

const QString kText = QStringLiteral("Biorhythm means rhythm of life.\n"
                                     "\n"
                                     "Our lives are governed by cycles\n"
                                     "that begin on the day\n"
                                     "\n"
                                     "we are born and repeat\n"
                                     "themselves all our life.\n"
                                     "\n"
                                     "The theory has been applied to the\n"
                                     "prevention of accidents.");

struct Box {
    TMemo memo;
    QAccessibleTextInterface* reading = nullptr;

    explicit Box(QTextEdit::LineWrapMode wrap = QTextEdit::NoWrap) {
        memo.resize(wrap == QTextEdit::NoWrap ? 330 : 120, 60);
        memo.setLineWrapMode(wrap);
        memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo.setPlainText(kText);
        memo.show();
        reading = QAccessible::queryAccessibleInterface(&memo)->textInterface();
    }

    QString line(int offset, int* start, int* end) const {
        return reading->textAtOffset(offset, QAccessible::LineBoundary, start, end);
    }
    // The place of a stretch of text as a screen reader is told it over AT-SPI: every character's place
    // from the first to the one at the end, and none for a stretch no character long.
    QRect place(int start, int end) const {
        if (end <= start)
            return {};
        QRect united = reading->characterRect(start);
        for (int offset = start + 1; offset <= end; ++offset)
            united |= reading->characterRect(offset);
        return united;
    }
    QRect view() const { return QRect(memo.viewport()->mapToGlobal(QPoint(0, 0)), memo.viewport()->size()); }
};

// Whether a line is above the view (-1), in it (0) or below it (1), by its middle; a line with no place
// is taken for one above the view.
int where(const QRect& line, const QRect& view) {
    if (line.isNull())
        return -1;
    const double middle = line.y() + line.height() / 2.0;
    return middle < view.top() ? -1 : middle > view.top() + view.height() ? 1 : 0;
}

// The first line in view as a reader finds it by halving the text (Orca 48's review of a window): a line
// above the view sends it on to the second half, one below back to the first, and a line in view whose
// line before is not is the first.
int firstLineInView(const Box& box) {
    int low = 0;
    int high = box.reading->characterCount();
    int found = -1;
    while (low < high) {
        const int middle = (low + high) / 2;
        int start = -1;
        int end = -1;
        box.line(middle, &start, &end);
        if (start == 0)
            return 0;
        const int side = where(box.place(start, end), box.view());
        if (side != 0) {
            side < 0 ? low = middle + 1 : high = middle;
            continue;
        }
        found = start;
        int before = -1;
        int beforeEnd = -1;
        box.line(start - 1, &before, &beforeEnd);
        if (where(box.place(before, beforeEnd), box.view()) != 0)
            return start;
        found = before;
        high = middle;
    }
    return found;
}

} // namespace

// A screen reader reads the text box's lines as AT-SPI counts them: a line from its first character to
// the next line's first, so that a blank line is a line one character long with a place on the screen,
// and a reader that goes on from a line's end reaches the next line.
class TestMemo : public QObject {
    Q_OBJECT

  private slots:
    void aLineRunsToTheNextOne_data();
    void aLineRunsToTheNextOne();
    void goingOnFromEachLineReadsEachLineOnce_data();
    void goingOnFromEachLineReadsEachLineOnce();
    void aBlankLineHasAPlaceOnTheScreen();
    void aReaderThatHalvesTheTextFindsTheFirstLineInView_data();
    void aReaderThatHalvesTheTextFindsTheFirstLineInView();
};

void TestMemo::aLineRunsToTheNextOne_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("line");
    QTest::newRow("the first line") << 0 << 0 << "Biorhythm means rhythm of life.\n";
    QTest::newRow("the first line's break") << 31 << 0 << "Biorhythm means rhythm of life.\n";
    QTest::newRow("a blank line") << 32 << 32 << "\n";
    QTest::newRow("the line after it") << 33 << 33 << "Our lives are governed by cycles\n";
    const int last = static_cast<int>(kText.lastIndexOf(u'\n')) + 1;
    QTest::newRow("the last line") << last + 3 << last << "prevention of accidents.";
    QTest::newRow("the end of the text")
        << static_cast<int>(kText.size()) << last << "prevention of accidents.";
}

void TestMemo::aLineRunsToTheNextOne() {
    QFETCH(int, offset);
    QFETCH(int, start);
    QFETCH(QString, line);
    Box box;
    QVERIFY(QTest::qWaitForWindowExposed(&box.memo));
    QVERIFY(box.reading);
    QCOMPARE(box.reading->characterCount(), kText.size());
    int from = -1;
    int to = -1;
    QCOMPARE(box.line(offset, &from, &to), line);
    QCOMPARE(from, start);
    QCOMPARE(to, start + line.size());
}

void TestMemo::goingOnFromEachLineReadsEachLineOnce_data() {
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("a line a paragraph") << false;
    QTest::newRow("paragraphs wrapped at the box's width") << true;
}

void TestMemo::goingOnFromEachLineReadsEachLineOnce() {
    QFETCH(bool, wrapped);
    Box box(wrapped ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    QVERIFY(QTest::qWaitForWindowExposed(&box.memo));
    QString read;
    int lines = 0;
    int previousStart = -1;
    for (int offset = 0; offset < box.reading->characterCount();) {
        int start = -1;
        int end = -1;
        read += box.line(offset, &start, &end);
        QCOMPARE(start, offset);
        QVERIFY(end > start);
        if (previousStart >= 0) {
            int before = -1;
            int beforeEnd = -1;
            box.reading->textBeforeOffset(offset, QAccessible::LineBoundary, &before, &beforeEnd);
            QCOMPARE(before, previousStart);
            QCOMPARE(beforeEnd, start);
        }
        int after = -1;
        int afterEnd = -1;
        box.reading->textAfterOffset(offset, QAccessible::LineBoundary, &after, &afterEnd);
        QCOMPARE(after, end < box.reading->characterCount() ? end : -1);
        previousStart = start;
        offset = end;
        ++lines;
    }
    QCOMPARE(read, kText);
    int rows = 0;
    for (QTextBlock block = box.memo.document()->begin(); block.isValid(); block = block.next())
        rows += block.layout()->lineCount();
    QCOMPARE(lines, rows);
    if (wrapped)
        QVERIFY(rows > kText.count(u'\n') + 1);
}

void TestMemo::aBlankLineHasAPlaceOnTheScreen() {
    Box box;
    QVERIFY(QTest::qWaitForWindowExposed(&box.memo));
    const QRect first = box.reading->characterRect(0);
    const QRect blank = box.reading->characterRect(32);
    const QRect third = box.reading->characterRect(33);
    QVERIFY(blank.height() > 0);
    QVERIFY(first.bottom() < third.top());
    QVERIFY(blank.top() > first.top());
    QVERIFY(blank.bottom() < third.bottom());
    QVERIFY(box.view().contains(blank.topLeft()));
    QCOMPARE(box.reading->offsetAtPoint(third.center()), 33);
}

void TestMemo::aReaderThatHalvesTheTextFindsTheFirstLineInView_data() {
    QTest::addColumn<int>("paragraph");
    QTest::newRow("the box at its top") << 0;
    QTest::newRow("the line after a blank one at the top") << 2;
    QTest::newRow("a blank line at the top") << 4;
}

void TestMemo::aReaderThatHalvesTheTextFindsTheFirstLineInView() {
    QFETCH(int, paragraph);
    Box box;
    QVERIFY(QTest::qWaitForWindowExposed(&box.memo));
    const QTextBlock block = box.memo.document()->findBlockByNumber(paragraph);
    // A quarter of the line under the top edge. (The place a reader is told of a line runs to the next
    // line's first character, so the middle of a line's place is where it meets the next line.)
    const int top = qRound(block.layout()->position().y() + block.layout()->lineAt(0).height() / 4);
    box.memo.verticalScrollBar()->setValue(top);
    QCOMPARE(box.memo.verticalScrollBar()->value(), top);
    QCOMPARE(firstLineInView(box), block.position());
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
