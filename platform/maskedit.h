#pragma once

#include <QLineEdit>
#include <QString>

#include <stdexcept>
#include <vector>

namespace zentrel {

// The refusal of a masked edit that is left with a required position empty.
class MaskEditError : public std::runtime_error {
  public:
    MaskEditError() : std::runtime_error("Invalid input value.  Use escape key to abandon changes") {}
};

// A masked edit in the notation of the program's date fields, "!99/99/00;1;_": 9 takes a digit or stays
// empty, 0 requires a digit, / is the date separator and stands in the text, ! keeps empty positions as
// blanks in the text, ;1 keeps the separators in the text and ;_ shows an empty position as "_" while
// editing. Typing overwrites position after position and steps over the separators by itself.
// Text() is the field's value; the line edit's own text is what it shows.
class TMaskEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TMaskEdit(const QString& mask, QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);

    // Whether every required position holds a digit.
    bool isComplete() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    struct Position {
        enum Kind { Optional, Required, Literal } kind;
        QChar literal;
    };

    bool isEditable(int index) const;
    int nextEditable(int from) const;
    int previousEditable(int from) const;
    void typeCharacter(QChar c);
    void clearSelection();
    // Empties the selected positions, or one position, and leaves the cursor there.
    void blankSelection();
    void blankPosition(int at);
    void refreshDisplay();
    void validate();

    std::vector<Position> m_positions;
    QString m_value;    // one character a position; blanks for empty positions
    QString m_unmasked; // a text given from outside that does not fit the mask, kept as it is
    bool m_hasUnmasked = false;
    QChar m_blank = u'_';
    QString m_beforeEdit;
    bool m_edited = false;
    bool m_keepingFocus = false;
};

} // namespace zentrel
