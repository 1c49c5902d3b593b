#include "platform/maskedit.h"

#include "platform/handlerguard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace zentrel {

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
    for (const Position& p : m_positions)
        m_value.append(p.kind == Position::Literal ? p.literal : QChar(u' '));
    setMaxLength(static_cast<int>(m_positions.size()));
    refreshDisplay();
}

QString TMaskEdit::Text() const {
    return m_hasUnmasked ? m_unmasked : m_value;
}

void TMaskEdit::setText(const QString& text) {
    const int n = static_cast<int>(m_positions.size());
    bool fits = text.size() == n;
    for (int i = 0; fits && i < n; ++i) {
        const Position& p = m_positions[static_cast<std::size_t>(i)];
        const QChar c = text.at(i);
        fits = p.kind == Position::Literal ? c == p.literal : (c.isDigit() || c == u' ');
    }
    m_hasUnmasked = !fits;
    if (fits)
        m_value = text;
    else
        m_unmasked = text;
    m_edited = false;
    refreshDisplay();
}

bool TMaskEdit::isComplete() const {
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        if (m_positions[i].kind == Position::Required && !m_value.at(static_cast<qsizetype>(i)).isDigit())
            return false;
    }
    return true;
}

bool TMaskEdit::isEditable(int index) const {
    return index >= 0 && index < static_cast<int>(m_positions.size()) &&
           m_positions[static_cast<std::size_t>(index)].kind != Position::Literal;
}

int TMaskEdit::nextEditable(int from) const {
    int i = from;
    while (i < static_cast<int>(m_positions.size()) && !isEditable(i))
        ++i;
    return i;
}

int TMaskEdit::previousEditable(int from) const {
    int i = from;
    while (i >= 0 && !isEditable(i))
        --i;
    return i;
}

void TMaskEdit::refreshDisplay() {
    const int cursor = cursorPosition();
    QString shown;
    if (m_hasUnmasked) {
        shown = m_unmasked;
    } else {
        shown = m_value;
        if (hasFocus()) {
            for (std::size_t i = 0; i < m_positions.size(); ++i) {
                if (isEditable(static_cast<int>(i)) && shown.at(static_cast<qsizetype>(i)) == u' ')
                    shown[static_cast<qsizetype>(i)] = m_blank;
            }
        }
    }
    QLineEdit::setText(shown);
    setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
}

void TMaskEdit::clearSelection() {
    if (!hasSelectedText())
        return;
    const int start = selectionStart();
    const int end = start + static_cast<int>(selectedText().size());
    for (int i = start; i < end; ++i) {
        if (isEditable(i))
            m_value[i] = u' ';
    }
    deselect();
    setCursorPosition(start);
}

void TMaskEdit::blankSelection() {
    clearSelection();
    refreshDisplay();
}

void TMaskEdit::blankPosition(int at) {
    m_value[at] = u' ';
    refreshDisplay();
    setCursorPosition(at);
}

void TMaskEdit::typeCharacter(QChar c) {
    if (m_hasUnmasked) {
        // A text from outside that does not fit: the first edit puts it into the mask's places.
        const QString old = m_unmasked;
        m_hasUnmasked = false;
        for (int i = 0; i < static_cast<int>(m_positions.size()); ++i) {
            if (isEditable(i))
                m_value[i] = i < old.size() && old.at(i).isDigit() ? old.at(i) : QChar(u' ');
        }
    }
    clearSelection();
    int at = nextEditable(cursorPosition());
    if (at >= static_cast<int>(m_positions.size()))
        return;
    const Position& p = m_positions[static_cast<std::size_t>(at)];
    if (c == m_blank || c == u' ') {
        if (p.kind == Position::Required)
            return;
        c = u' ';
    } else if (!c.isDigit()) {
        // Typing a separator moves past the next one.
        for (int i = at; i < static_cast<int>(m_positions.size()); ++i) {
            if (m_positions[static_cast<std::size_t>(i)].kind == Position::Literal &&
                m_positions[static_cast<std::size_t>(i)].literal == c) {
                setCursorPosition(nextEditable(i + 1));
                return;
            }
        }
        return;
    }
    m_value[at] = c;
    m_edited = true;
    refreshDisplay();
    setCursorPosition(nextEditable(at + 1));
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    const int n = static_cast<int>(m_positions.size());
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_edited) {
            setText(m_beforeEdit);
            selectAll();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        if (hasSelectedText())
            blankSelection();
        else if (const int at = previousEditable(cursorPosition() - 1); at >= 0)
            blankPosition(at);
        else
            return;
        m_edited = true;
        return;
    case Qt::Key_Delete:
        if (hasSelectedText())
            blankSelection();
        else if (isEditable(cursorPosition()))
            blankPosition(cursorPosition());
        m_edited = true;
        return;
    default:
        break;
    }
    if (event == QKeySequence::Paste) {
        for (QChar c : QGuiApplication::clipboard()->text())
            typeCharacter(c);
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (cursorPosition() < n || hasSelectedText())
            typeCharacter(typed.front());
        event->accept();
        return;
    }
    // Cursor movement, selection, copy and the keys the window uses (Tab, Enter) as a line edit has them.
    if (event == QKeySequence::Cut || event == QKeySequence::Undo || event == QKeySequence::Redo) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    for (QChar c : event->commitString())
        typeCharacter(c);
    event->accept();
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    // An edit begins when the focus comes from another control; coming back after a refusal, or with the
    // window's activation, it goes on, and Escape still restores the text from before it.
    const bool fromWindowChange =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!m_keepingFocus && !fromWindowChange) {
        m_beforeEdit = Text();
        m_edited = false;
    }
    m_keepingFocus = false;
    QLineEdit::focusInEvent(event);
    refreshDisplay();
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
    if (toAnotherControl && m_edited && !m_hasUnmasked && !isComplete()) {
        // The field keeps the focus until its required positions are filled or Escape abandons the edit.
        m_keepingFocus = true;
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        HandlerGuard::run([this] { validate(); });
        return;
    }
    refreshDisplay();
}

void TMaskEdit::validate() {
    throw MaskEditError();
}

} // namespace zentrel
