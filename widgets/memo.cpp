/*
 * Gives assistive technology its account of a text edit, with lines taken as they are wrapped on
 * the screen and not as paragraphs. Making a memo installs a factory with Qt; Qt then calls it
 * with a class name and an object, and for a text edit gets an adapter around the live widget. The
 * adapter keeps no text or caret of its own: each request reads the widget's document, cursor or
 * layout anew. Offsets count from the start of the document, each paragraph break being one
 * character, and nearly all of them pass through one clamp before they reach a cursor or a block.
 */
#include "widgets/memo.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zentrel {

namespace {

// What a screen reader learns of a text edit: its text, caret, selection and places as a text edit tells
// them, and its lines from first character to the next line's first, line break included.
class AccessibleMemo final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
  public:
    explicit AccessibleMemo(QTextEdit* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    // Each cast must name its interface: the class has several bases, each at its own address
    // within the object, and a void pointer carries no type by which Qt could correct a wrong one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? memo()->toPlainText() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.readOnly = memo()->isReadOnly();
        state.editable = !memo()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(int start, int end) const override {
        QTextCursor cursor = span(start, end);
        // A cursor hands back paragraph breaks as U+2029. Swapping one character for one keeps the
        // length, so offsets into the result still match the document's.
        return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    // The document also counts the separator that closes its last paragraph, which is no part of
    // the text: an empty document counts 1 and gives 0 here, "ab" counts 3 and gives 2.
    int characterCount() const override { return memo()->document()->characterCount() - 1; }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        // The whole text is one run without attributes, so a reader going run by run meets every
        // character.
        return {};
    }
    int cursorPosition() const override { return memo()->textCursor().position(); }
    void setCursorPosition(int position) override {
        // The cursor is a copy; moving it does nothing to the text edit until it is set back.
        QTextCursor cursor = memo()->textCursor();
        cursor.setPosition(clamped(position));
        memo()->setTextCursor(cursor);
    }
    int selectionCount() const override { return memo()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor cursor = memo()->textCursor();
        if (index == 0 && cursor.hasSelection()) {
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }
    // The caret lands at the end offset, the anchor at the start.
    void setSelection(int, int start, int end) override { memo()->setTextCursor(span(start, end)); }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor cursor = memo()->textCursor();
        cursor.clearSelection();
        memo()->setTextCursor(cursor);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        return line(lineAt(offset), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        const Line here = lineAt(offset);
        // The character just before this line's start belongs to the line before. In "ab", break,
        // "cd", offset 4 is in the line from 3 to 5, and offset 2 then finds the one from 0 to 3.
        // On the first line the answer is an empty string with both offsets -1.
        return here.start > 0 ? line(lineAt(here.start - 1), start, end) : line({-1, -1}, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        const Line here = lineAt(offset);
        return here.end < characterCount() ? line(lineAt(here.end), start, end) : line({-1, -1}, start, end);
    }

    QRect characterRect(int offset) const override {
        const QTextBlock block = memo()->document()->findBlock(clamped(offset));
        const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
        if (!layout)
            return {};
        const int inBlock = clamped(offset) - block.position();
        const QTextLine row = layout->lineForTextPosition(inBlock);
        if (!row.isValid())
            return {};
        // A line break, and the end of the text, have the place of the caret there, no character wide.
        const qreal left = row.cursorToX(inBlock);
        // Only a character with a further caret place in the same row has a width. The second test
        // leaves out the paragraph break, which is the last position the block counts.
        const bool inRow = inBlock < row.textStart() + row.textLength() && inBlock < block.length() - 1;
        // In right-to-left text the next caret place lies to the left, so the difference can be
        // negative.
        const qreal width = inRow ? std::abs(row.cursorToX(inBlock + 1) - left) : 0;
        const QPointF corner = layout->position() + QPointF(left, row.y());
        // Layout positions are the document's; taking off the scroll bars' values turns them into
        // the viewport's.
        const QPoint inView = corner.toPoint() - QPoint(memo()->horizontalScrollBar()->value(),
                                                        memo()->verticalScrollBar()->value());
        return {memo()->viewport()->mapToGlobal(inView), QSize(qRound(width), qRound(row.height()))};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inView = memo()->viewport()->mapFromGlobal(point);
        const QPoint scrolled(memo()->horizontalScrollBar()->value(), memo()->verticalScrollBar()->value());
        // With an exact hit asked for, a point that is on no text gives -1 rather than the nearest
        // offset.
        return memo()->document()->documentLayout()->hitTest(inView + scrolled, Qt::ExactHit);
    }
    void scrollToSubstring(int start, int end) override {
        // These rectangles are in viewport coordinates, so they tell directly how far to scroll:
        // in a viewport 200 high, a bottom at 230 moves the bar on by 30, and a top at -15 moves
        // it back by 15. When the range sticks out at both ends, its top is the one brought into
        // view.
        QRect wanted = memo()->cursorRect(span(start, start));
        wanted |= memo()->cursorRect(span(end, end));
        QScrollBar* bar = memo()->verticalScrollBar();
        if (wanted.top() < 0)
            bar->setValue(bar->value() + wanted.top());
        else if (wanted.bottom() > memo()->viewport()->height())
            bar->setValue(bar->value() + wanted.bottom() - memo()->viewport()->height());
    }

    void deleteText(int start, int end) override { span(start, end).removeSelectedText(); }
    void insertText(int offset, const QString& text) override { span(offset, offset).insertText(text); }
    // Inserting at a cursor that has a selection replaces the selected text.
    void replaceText(int start, int end, const QString& text) override { span(start, end).insertText(text); }

  private:
    struct Line {
        int start;
        int end;
    };

    QTextEdit* memo() const { return static_cast<QTextEdit*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    // A cursor of its own on the document, apart from the user's: making one moves neither the
    // caret nor the selection seen. Offsets out of range are pulled to the nearest end.
    QTextCursor span(int start, int end) const {
        QTextCursor cursor(memo()->document());
        cursor.setPosition(clamped(start));
        cursor.setPosition(clamped(end), QTextCursor::KeepAnchor);
        return cursor;
    }
    QString line(Line found, int* start, int* end) const {
        *start = found.start;
        *end = found.end;
        return found.start < 0 ? QString() : text(found.start, found.end);
    }
    // The line on the screen that holds an offset (the end of the text is in the last line): from its
    // first character to the next line's first. A paragraph that is not laid out yet is one line.
    Line lineAt(int offset) const {
        const int count = characterCount();
        const QTextBlock block = memo()->document()->findBlock(clamped(offset));
        if (!block.isValid())
            return {0, count};
        // A block's length includes its break. The last block's is not in the text, hence the
        // limit.
        const int blockEnd = std::min(block.position() + block.length(), count);
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            return {block.position(), blockEnd};
        QTextLine row = layout->lineForTextPosition(clamped(offset) - block.position());
        if (!row.isValid())
            row = layout->lineAt(layout->lineCount() - 1);
        const int start = block.position() + row.textStart();
        // A row's length leaves out the paragraph break, so the last row runs to the block's end
        // instead. Take a paragraph at 10 with 7 characters and a break, wrapped after 4: offset
        // 12 gives 10 to 14, and offset 15 gives 14 to 18, or to 17 when the text ends there.
        if (row.lineNumber() == layout->lineCount() - 1)
            return {start, blockEnd};
        return {start, std::min(start + row.textLength(), blockEnd)};
    }
};

// Once installed, this answers for plain text edits too, not just memos. A null result leaves the
// object to Qt's other factories.
QAccessibleInterface* memoAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QTextEdit") && object && object->isWidgetType())
        return new AccessibleMemo(static_cast<QTextEdit*>(object));
    return nullptr;
}

// The account is there before the text edit is made: a screen reader that asks while the text edit is
// being built would otherwise get Qt's own, which Qt then keeps for it. Qt keeps a factory once however
// often it is installed.
QWidget* withMemoAccount(QWidget* parent) {
    QAccessible::installFactory(memoAccessible);
    return parent;
}

} // namespace

// The argument is evaluated before the base constructor runs, which is what puts the factory in
// place first; a call in this constructor's body would come too late.
TMemo::TMemo(QWidget* parent) : QTextEdit(withMemoAccount(parent)) {}

} // namespace zentrel
