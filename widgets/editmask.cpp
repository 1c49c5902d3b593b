/*
 * Parses a mask into a list of positions and edits a text that holds one character per position,
 * so a text index and a mask index are the same number. A change begins with start, which brings
 * the text into the mask's shape; type and the emptying methods index the text by mask position
 * and rely on that shape. Typing goes through typeOne character by character, while the emptying
 * methods only choose a range and a cursor and leave the work to blank. The Edit passed in stays
 * unchanged, and the result carries text, cursor and stepEnd together.
 */
#include "widgets/editmask.h"

#include <QStringList>

#include <algorithm>

namespace zentrel {

EditMask::EditMask(const QString& mask) {
    // The mask proper, then ";1" (separators kept) and ";_" (the blank shown while editing).
    const QStringList parts = mask.split(u';');
    if (parts.size() > 2 && !parts[2].isEmpty())
        m_blank = parts[2].front();
    for (QChar c : parts.value(0)) {
        // The mark takes no position: "!99/99/00" gives eight, with the separators at indexes 2
        // and 5.
        if (c == u'!')
            continue;
        if (c == u'9')
            m_positions.push_back({Position::Optional, {}});
        else if (c == u'0')
            m_positions.push_back({Position::Required, {}});
        else
            m_positions.push_back({Position::Literal, c});
    }
}

QString EditMask::emptyText() const {
    QString empty;
    for (const Position& p : m_positions)
        empty.append(p.kind == Position::Literal ? p.literal : QChar(u' '));
    return empty;
}

bool EditMask::fits(const QString& text) const {
    if (text.size() != size())
        return false;
    for (int i = 0; i < size(); ++i) {
        const QChar c = text.at(i);
        if (at(i).kind == Position::Literal ? c != at(i).literal : !(c.isDigit() || c == u' '))
            return false;
    }
    return true;
}

bool EditMask::isComplete(const QString& text) const {
    for (int i = 0; i < size(); ++i) {
        // A text shorter than the mask counts as incomplete and is not read past its end.
        if (at(i).kind == Position::Required && !(i < text.size() && text.at(i).isDigit()))
            return false;
    }
    return true;
}

bool EditMask::isEditable(int index) const {
    return index >= 0 && index < size() && at(index).kind != Position::Literal;
}

QString EditMask::shown(const QString& text) const {
    QString result = text;
    for (int i = 0; i < std::min(size(), static_cast<int>(result.size())); ++i) {
        if (isEditable(i) && result.at(i) == u' ')
            result[i] = m_blank;
    }
    return result;
}

bool EditMask::isLiteral(int index, QChar literal) const {
    return index >= 0 && index < size() && at(index).kind == Position::Literal &&
           at(index).literal == literal;
}

bool EditMask::isSeparator(QChar c) const {
    return std::any_of(m_positions.begin(), m_positions.end(),
                       [c](const Position& p) { return p.kind == Position::Literal && p.literal == c; });
}

// Gives from itself if it is editable, and size() when no editable place follows.
int EditMask::nextEditable(int from) const {
    int i = from;
    while (i < size() && !isEditable(i))
        ++i;
    return i;
}

// Gives -1 when no editable place precedes; blank accepts that as a range start.
int EditMask::previousEditable(int from) const {
    int i = from;
    while (i >= 0 && !isEditable(i))
        --i;
    return i;
}

EditMask::Edit EditMask::start(const QString& text, int cursor, int stepEnd) const {
    Edit edit{text, std::clamp(cursor, 0, size()), stepEnd};
    if (!fits(edit.text)) {
        // A text from outside that does not fit: its digits go into the mask's places.
        edit.text.clear();
        // Digits are matched by index, not by group: "12.05.24" becomes "12/05/24" under
        // "99/99/00".
        for (int i = 0; i < size(); ++i) {
            if (at(i).kind == Position::Literal)
                edit.text.append(at(i).literal);
            else
                edit.text.append(i < text.size() && text.at(i).isDigit() ? text.at(i) : QChar(u' '));
        }
    }
    return edit;
}

bool EditMask::typeOne(Edit& edit, QChar c) const {
    const int n = size();
    if (isSeparator(c)) {
        // Typed right after the cursor stepped over that separator by itself, it has already been passed.
        if (edit.stepEnd == edit.cursor && isLiteral(edit.cursor - 1, c)) {
            edit.stepEnd = -1;
            return true;
        }
        int next = edit.cursor;
        while (next < n && !isLiteral(next, c))
            ++next;
        if (next == n)
            return false;
        // The group being left keeps its digits at its end: its empty places become leading blanks.
        int first = next;
        while (first > 0 && isEditable(first - 1))
            --first;
        QString digits;
        for (int i = first; i < next; ++i) {
            if (edit.text.at(i) != u' ')
                digits.append(edit.text.at(i));
        }
        const auto width = next - first;
        edit.text.replace(first, width, digits.rightJustified(width, u' '));
        edit.cursor = nextEditable(next + 1);
        edit.stepEnd = -1;
        return true;
    }
    const int place = nextEditable(edit.cursor);
    if (place >= n)
        return false;
    if (c == m_blank || c == u' ') {
        if (at(place).kind == Position::Required)
            return false;
        c = u' ';
    } else if (!c.isDigit()) {
        return false;
    }
    edit.text[place] = c;
    edit.cursor = nextEditable(place + 1);
    // Set only when a separator was jumped and a place remains: a digit at 1 moves the cursor to 3
    // and gives 3, a digit at 0 or at the last place gives -1.
    edit.stepEnd = edit.cursor > place + 1 && edit.cursor < n ? edit.cursor : -1;
    return true;
}

std::optional<EditMask::Edit> EditMask::type(const Edit& from, const QString& chars, int selectionStart,
                                             int selectionEnd) const {
    if (chars.isEmpty())
        return std::nullopt;
    Edit edit = from;
    bool typed = false;
    qsizetype first = 0;
    if (selectionStart >= 0 && selectionEnd > selectionStart) {
        // What is typed replaces the selection, once the mask takes its first character; a separator
        // only moves on from the selection's start.
        const int begin = std::min(selectionStart, size());
        const int end = std::min(selectionEnd, size());
        edit.cursor = begin;
        if (!isSeparator(chars.front())) {
            // Tried on a copy, so a refused first character leaves the selected digits as they
            // were.
            Edit emptied = edit;
            for (int i = begin; i < end; ++i) {
                if (isEditable(i))
                    emptied.text[i] = u' ';
            }
            if (!typeOne(emptied, chars.front()))
                return std::nullopt;
            edit = emptied;
            typed = true;
            first = 1;
        }
    }
    // Refused characters are skipped and the rest still typed, so pasting "12.05.24" fills
    // "12/05/24". typeOne stands left of || because it must run even after an earlier success.
    for (qsizetype i = first; i < chars.size(); ++i)
        typed = typeOne(edit, chars.at(i)) || typed;
    if (!typed)
        return std::nullopt;
    return edit;
}

EditMask::Edit EditMask::blank(const Edit& from, int first, int last, int cursor) const {
    Edit edit = from;
    // The range is cut to the mask, so callers may pass -1 or an empty range and nothing is
    // blanked.
    for (int i = std::max(first, 0); i < std::min(last, size()); ++i) {
        if (isEditable(i))
            edit.text[i] = u' ';
    }
    edit.cursor = std::clamp(cursor, 0, size());
    edit.stepEnd = -1;
    return edit;
}

EditMask::Edit EditMask::backspace(const Edit& from) const {
    // From cursor 3 in "12/  /  " this steps over the separator to 1, blanks the "2" and leaves
    // the cursor there.
    const int place = previousEditable(from.cursor - 1);
    return blank(from, place, place + 1, place >= 0 ? place : from.cursor);
}

EditMask::Edit EditMask::deleteForward(const Edit& from) const {
    // On a separator or at the end the range is empty, so the text stays as it is.
    return blank(from, from.cursor, isEditable(from.cursor) ? from.cursor + 1 : from.cursor, from.cursor);
}

EditMask::Edit EditMask::deleteGroupBefore(const Edit& from) const {
    int first = previousEditable(from.cursor - 1);
    while (first > 0 && isEditable(first - 1))
        --first;
    return blank(from, first, from.cursor, first >= 0 ? first : from.cursor);
}

EditMask::Edit EditMask::deleteGroupAfter(const Edit& from) const {
    // From a separator this reaches through the following group: cursor 2 gives last = 5, and
    // blank leaves the separator standing.
    int last = nextEditable(from.cursor);
    while (last < size() && isEditable(last))
        ++last;
    return blank(from, from.cursor, last, from.cursor);
}

EditMask::Edit EditMask::deleteToEnd(const Edit& from) const {
    return blank(from, from.cursor, size(), from.cursor);
}

EditMask::Edit EditMask::deleteAll(const Edit& from) const {
    return blank(from, 0, size(), 0);
}

} // namespace zentrel
