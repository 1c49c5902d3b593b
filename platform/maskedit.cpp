#include "platform/maskedit.h"

#include "platform/handlerguard.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace zentrel {

namespace {

// The last word on every change of the text, whichever way it came: a change that would break the mask's
// shape is undone by the line edit itself. A text set from outside is kept even when it does not fit.
class MaskShape final : public QValidator {
  public:
    explicit MaskShape(TMaskEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int&) const override {
        if (!m_edit->fits(input))
            return Invalid;
        return m_edit->isComplete(input) ? Acceptable : Intermediate;
    }

  private:
    const TMaskEdit* m_edit;
};

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

} // namespace

TMaskEdit::TMaskEdit(const QString& mask, QWidget* parent) : QLineEdit(parent) {
    // The mask proper, then ";1" (separators kept) and ";_" (the blank shown while editing).
    const QStringList parts = mask.split(u';');
    if (parts.size() > 2 && !parts[2].isEmpty())
        m_blank = parts[2].front();
    for (QChar c : parts.value(0)) {
        if (c == u'!')
            continue;
        if (c == u'9')
            m_positions.push_back({Position::Optional, {}});
        else if (c == u'0')
            m_positions.push_back({Position::Required, {}});
        else
            m_positions.push_back({Position::Literal, c});
    }
    QString empty;
    for (const Position& p : m_positions)
        empty.append(p.kind == Position::Literal ? p.literal : QChar(u' '));
    setValidator(new MaskShape(this));
    QLineEdit::setText(empty);
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

bool TMaskEdit::fits(const QString& text) const {
    if (text.size() != size())
        return false;
    for (int i = 0; i < size(); ++i) {
        const Position& p = m_positions[static_cast<std::size_t>(i)];
        const QChar c = text.at(i);
        if (p.kind == Position::Literal ? c != p.literal : !(c.isDigit() || c == u' '))
            return false;
    }
    return true;
}

bool TMaskEdit::isComplete(const QString& text) const {
    for (int i = 0; i < size(); ++i) {
        if (m_positions[static_cast<std::size_t>(i)].kind == Position::Required &&
            !(i < text.size() && text.at(i).isDigit()))
            return false;
    }
    return true;
}

bool TMaskEdit::isEditable(int index) const {
    return index >= 0 && index < size() &&
           m_positions[static_cast<std::size_t>(index)].kind != Position::Literal;
}

int TMaskEdit::nextEditable(int from) const {
    int i = from;
    while (i < size() && !isEditable(i))
        ++i;
    return i;
}

int TMaskEdit::previousEditable(int from) const {
    int i = from;
    while (i >= 0 && !isEditable(i))
        --i;
    return i;
}

bool TMaskEdit::isSeparator(QChar c) const {
    return std::any_of(m_positions.begin(), m_positions.end(),
                       [c](const Position& p) { return p.kind == Position::Literal && p.literal == c; });
}

TMaskEdit::Edit TMaskEdit::startEdit() const {
    Edit edit{text(), std::min(cursorPosition(), size())};
    if (!fits(edit.text)) {
        // A text from outside that does not fit: its digits go into the mask's places.
        const QString old = edit.text;
        edit.text.clear();
        for (int i = 0; i < size(); ++i) {
            const Position& p = m_positions[static_cast<std::size_t>(i)];
            if (p.kind == Position::Literal)
                edit.text.append(p.literal);
            else
                edit.text.append(i < old.size() && old.at(i).isDigit() ? old.at(i) : QChar(u' '));
        }
    }
    return edit;
}

void TMaskEdit::apply(const Edit& edit) {
    const QString old = text();
    if (edit.text != old) {
        // Only the characters that change are replaced, as one step that undo takes back.
        int first = 0;
        while (first < old.size() && first < edit.text.size() && old.at(first) == edit.text.at(first))
            ++first;
        auto oldEnd = old.size();
        auto newEnd = edit.text.size();
        while (oldEnd > first && newEnd > first && old.at(oldEnd - 1) == edit.text.at(newEnd - 1)) {
            --oldEnd;
            --newEnd;
        }
        setSelection(first, static_cast<int>(oldEnd - first));
        insert(edit.text.mid(first, newEnd - first));
    }
    setCursorPosition(edit.cursor);
    m_stepEnd = edit.stepEnd;
}

bool TMaskEdit::typeInto(Edit& edit, QChar c) const {
    const int n = size();
    const auto literalAt = [this](int i, QChar literal) {
        return i >= 0 && i < size() && m_positions[static_cast<std::size_t>(i)].kind == Position::Literal &&
               m_positions[static_cast<std::size_t>(i)].literal == literal;
    };
    if (isSeparator(c)) {
        // Typed right after the cursor stepped over that separator by itself, it has already been passed.
        if (edit.stepEnd == edit.cursor && literalAt(edit.cursor - 1, c)) {
            edit.stepEnd = -1;
            return true;
        }
        int next = edit.cursor;
        while (next < n && !literalAt(next, c))
            ++next;
        if (next == n)
            return false;
        // The group being left keeps its digits at its end: its empty places become leading blanks.
        int start = next;
        while (start > 0 && isEditable(start - 1))
            --start;
        QString digits;
        for (int i = start; i < next; ++i) {
            if (edit.text.at(i) != u' ')
                digits.append(edit.text.at(i));
        }
        const auto width = next - start;
        edit.text.replace(start, width, digits.rightJustified(width, u' '));
        edit.cursor = nextEditable(next + 1);
        edit.stepEnd = -1;
        return true;
    }
    const int at = nextEditable(edit.cursor);
    if (at >= n)
        return false;
    if (c == m_blank || c == u' ') {
        if (m_positions[static_cast<std::size_t>(at)].kind == Position::Required)
            return false;
        c = u' ';
    } else if (!c.isDigit()) {
        return false;
    }
    edit.text[at] = c;
    edit.cursor = nextEditable(at + 1);
    edit.stepEnd = edit.cursor > at + 1 && edit.cursor < n ? edit.cursor : -1;
    return true;
}

bool TMaskEdit::typeText(const QString& chars, int stepEnd) {
    if (chars.isEmpty())
        return false;
    Edit edit = startEdit();
    edit.stepEnd = stepEnd;
    bool typed = false;
    qsizetype from = 0;
    if (hasSelectedText()) {
        // What is typed replaces the selection, once the mask takes its first character; a separator
        // only moves on from the selection's start.
        const int start = std::min(selectionStart(), size());
        const int end = std::min(selectionEnd(), size());
        edit.cursor = start;
        if (!isSeparator(chars.front())) {
            Edit emptied = edit;
            for (int i = start; i < end; ++i) {
                if (isEditable(i))
                    emptied.text[i] = u' ';
            }
            if (!typeInto(emptied, chars.front()))
                return false;
            edit = emptied;
            typed = true;
            from = 1;
        }
    }
    for (qsizetype i = from; i < chars.size(); ++i)
        typed = typeInto(edit, chars.at(i)) || typed;
    if (!typed)
        return false;
    apply(edit);
    return true;
}

void TMaskEdit::blankRange(int from, int to, int cursor) {
    Edit edit = startEdit();
    for (int i = std::max(from, 0); i < std::min(to, size()); ++i) {
        if (isEditable(i))
            edit.text[i] = u' ';
    }
    edit.cursor = std::clamp(cursor, 0, size());
    apply(edit);
}

void TMaskEdit::blankSelection() {
    if (hasSelectedText())
        blankRange(selectionStart(), selectionEnd(), selectionStart());
}

void TMaskEdit::cutSelection() {
    if (!hasSelectedText())
        return;
    copy();
    blankSelection();
}

void TMaskEdit::pasteClipboard() {
    typeText(QGuiApplication::clipboard()->text(), -1);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (isModifierKey(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int stepEnd = std::exchange(m_stepEnd, -1);
    const int cursor = std::min(cursorPosition(), size());
    const bool selected = hasSelectedText();
    event->accept();
    if (event->key() == Qt::Key_Escape) {
        if (m_edited) {
            QLineEdit::setText(m_beforeEdit);
            m_edited = false;
            selectAll();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event == QKeySequence::Paste) {
        pasteClipboard();
        return;
    }
    if (event == QKeySequence::Cut) {
        cutSelection();
        return;
    }
    // Emptying keys blank positions and never shift the rest of the text.
    if (selected && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                     event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord ||
                     event == QKeySequence::DeleteEndOfLine || event == QKeySequence::DeleteCompleteLine)) {
        blankSelection();
        return;
    }
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        const int at = previousEditable(cursor - 1);
        blankRange(at, at + 1, at >= 0 ? at : cursor);
        return;
    }
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & Qt::ControlModifier)) {
        blankRange(cursor, isEditable(cursor) ? cursor + 1 : cursor, cursor);
        return;
    }
    if (event == QKeySequence::DeleteStartOfWord) {
        int from = previousEditable(cursor - 1);
        while (from > 0 && isEditable(from - 1))
            --from;
        blankRange(from, cursor, from >= 0 ? from : cursor);
        return;
    }
    if (event == QKeySequence::DeleteEndOfWord) {
        int to = nextEditable(cursor);
        while (to < size() && isEditable(to))
            ++to;
        blankRange(cursor, to, cursor);
        return;
    }
    if (event == QKeySequence::DeleteEndOfLine) {
        blankRange(cursor, size(), cursor);
        return;
    }
    if (event == QKeySequence::DeleteCompleteLine) {
        blankRange(0, size(), 0);
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeText(typed, stepEnd);
        return;
    }
    // Cursor movement, selection, copy, undo and redo (which bring back a text the mask took before), and
    // the keys the window uses (Tab, Enter) work as in any line edit; anything else that would change the
    // text is refused by the mask's shape.
    QLineEdit::keyPressEvent(event);
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    typeText(event->commitString(), -1);
    event->accept();
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's own menu, with the entries that change the text going through the mask.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool showKeys = QGuiApplication::styleHints()->showShortcutsInContextMenus();
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString caption = text;
        if (showKeys && key != QKeySequence::UnknownKey)
            caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool editable = !isReadOnly();
    add(QLineEdit::tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), &QLineEdit::undo);
    add(QLineEdit::tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), &QLineEdit::redo);
    menu->addSeparator();
    add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, editable && hasSelectedText(), &TMaskEdit::cutSelection);
    add(QLineEdit::tr("&Copy"), QKeySequence::Copy, hasSelectedText(), &QLineEdit::copy);
    add(QLineEdit::tr("&Paste"), QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), &TMaskEdit::pasteClipboard);
    add(QLineEdit::tr("Delete"), QKeySequence::UnknownKey, editable && hasSelectedText(),
        &TMaskEdit::blankSelection);
    menu->addSeparator();
    add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, true, &QLineEdit::selectAll);
    menu->popup(event->globalPos());
}

void TMaskEdit::dropEvent(QDropEvent* event) {
    const QString dropped = event->mimeData()->text();
    // The line edit has shown a drop cursor while the drag moved over it.
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);
    if (dropped.isEmpty() || isReadOnly()) {
        event->ignore();
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    if (typeText(dropped, -1))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X11 selection where the press put the cursor.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        deselect();
        typeText(QGuiApplication::clipboard()->text(QClipboard::Selection), -1);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TMaskEdit::paintEvent(QPaintEvent* event) {
    const QString value = text();
    if (!hasFocus() || !fits(value) || !value.contains(u' ')) {
        QLineEdit::paintEvent(event);
        return;
    }
    // While the field is being edited its empty positions show the mask's blank, as wide as a digit. The
    // line edit cannot show one text and hold another, so the field draws itself here the way the line
    // edit does: its panel, the text centred in the contents, the selection, and a steady cursor.
    QString shown = value;
    for (int i = 0; i < size(); ++i) {
        if (isEditable(i) && shown.at(i) == u' ')
            shown[i] = m_blank;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    painter.setClipRect(contents);

    QTextLayout layout(shown, font());
    QTextOption option = layout.textOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    constexpr int margin = 2; // the line edit's own margin between its contents and its text
    const QFontMetrics metrics = fontMetrics();
    const int cursor = std::min(cursorPosition(), size());
    const int width = contents.width() - 2 * margin;
    const int cursorX = qRound(line.cursorToX(cursor));
    const int scroll = qRound(line.naturalTextWidth()) + 1 <= width ? 0 : std::max(0, cursorX - width + 1);
    const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    const QPointF origin(contents.x() + margin - scroll, top - (qRound(line.ascent()) - metrics.ascent()));

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = selectionStart();
        selected.length = selectionLength();
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selections, contents);
    if (!hasSelectedText())
        layout.drawCursor(&painter, origin, cursor, style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    // An edit begins when the focus comes from another control; coming back after a refusal, or with the
    // window's activation, it goes on, and Escape still restores the text from before it.
    const bool fromWindowChange =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!m_keepingFocus && !fromWindowChange) {
        m_beforeEdit = text();
        m_edited = false;
    }
    m_keepingFocus = false;
    QLineEdit::focusInEvent(event);
    // Reached by the keyboard, the whole field is selected, so that typing replaces it from its start.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const bool toAnotherControl =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::MouseFocusReason || event->reason() == Qt::OtherFocusReason;
    if (toAnotherControl && m_edited && fits(text()) && !isComplete()) {
        // The field keeps the focus until its required positions are filled or Escape abandons the edit.
        m_keepingFocus = true;
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        if (m_guard)
            m_guard->run([this] { validate(); });
    }
}

void TMaskEdit::validate() {
    throw MaskEditError();
}

} // namespace zentrel
