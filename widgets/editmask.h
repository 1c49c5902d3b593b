#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace zentrel {

// The rules of an edit mask in the notation of the program's date fields, "!99/99/00;1;_", apart from any
// widget: 9 takes a digit or stays empty, 0 requires a digit, / is the date separator and stands in the
// text, ! keeps empty positions as leading blanks of their group, ;1 keeps the separators in the text and
// ;_ shows an empty position as "_" while editing. An empty position is a blank in the text.
//
// Each change takes the text and cursor it starts from and gives the text and cursor it leaves, so that
// a refused character leaves the field untouched. Typing overwrites position after position and steps
// over the separators by itself; the emptying keys blank positions and never shift the rest.
class EditMask {
  public:
    struct Edit {
        QString text;
        int cursor = 0;
        // Where the cursor came to rest after stepping over a separator by itself, or -1: a separator
        // typed right there has already been passed.
        int stepEnd = -1;
    };

    explicit EditMask(const QString& mask);

    int size() const { return static_cast<int>(m_positions.size()); }
    // The text with every position empty: blanks and the separators.
    QString emptyText() const;
    // Whether a text has the mask's shape: each separator in its place, a digit or a blank elsewhere.
    bool fits(const QString& text) const;
    // Whether every required position of a text holds a digit.
    bool isComplete(const QString& text) const;
    bool isEditable(int index) const;
    // The text as drawn while it is edited: its empty positions show the mask's blank.
    QString shown(const QString& text) const;

    // The start of a change: a text that fits as it is, or one set from outside whose digits go into the
    // mask's places; the cursor kept within the mask.
    Edit start(const QString& text, int cursor, int stepEnd = -1) const;

    // Characters typed, pasted or dropped at the cursor, replacing the selection [selectionStart,
    // selectionEnd) once the mask takes the first of them; nothing when it takes none.
    std::optional<Edit> type(const Edit& from, const QString& chars, int selectionStart = -1,
                             int selectionEnd = -1) const;

    // The emptying keys, on the text at the cursor (without a selection).
    Edit backspace(const Edit& from) const;
    Edit deleteForward(const Edit& from) const;
    Edit deleteGroupBefore(const Edit& from) const;
    Edit deleteGroupAfter(const Edit& from) const;
    Edit deleteToEnd(const Edit& from) const;
    Edit deleteAll(const Edit& from) const;
    // The positions [first, last) emptied and the cursor put at cursor: a selection deleted or cut.
    Edit blank(const Edit& from, int first, int last, int cursor) const;

  private:
    struct Position {
        enum Kind { Optional, Required, Literal } kind;
        QChar literal;
    };

    const Position& at(int index) const { return m_positions[static_cast<std::size_t>(index)]; }
    bool isLiteral(int index, QChar literal) const;
    bool isSeparator(QChar c) const;
    int nextEditable(int from) const;
    int previousEditable(int from) const;
    bool typeOne(Edit& edit, QChar c) const;

    std::vector<Position> m_positions;
    QChar m_blank = u'_';
};

} // namespace zentrel
