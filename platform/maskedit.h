#pragma once

#include <QLineEdit>
#include <QString>

#include <stdexcept>
#include <vector>

namespace zentrel {

class HandlerGuard;

// The refusal of a masked edit that is left with a required position empty.
class MaskEditError : public std::runtime_error {
  public:
    MaskEditError() : std::runtime_error("Invalid input value.  Use escape key to abandon changes") {}
};

// A masked edit in the notation of the program's date fields, "!99/99/00;1;_": 9 takes a digit or stays
// empty, 0 requires a digit, / is the date separator and stands in the text, ! keeps empty positions as
// leading blanks of their group, ;1 keeps the separators in the text and ;_ shows an empty position as
// "_" while editing. Typing overwrites position after position and steps over the separators by itself.
//
// The line edit's own text is the field's value, blanks included; the "_" are only drawn. Every way of
// editing (keys, paste, the context menu, drop, the input method, undo) goes through the mask, and a
// validator refuses any other change that would break the mask's shape. A text set from outside that does
// not fit the mask is kept as it is until the first edit puts its digits into the mask's places.
class TMaskEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TMaskEdit(const QString& mask, QWidget* parent = nullptr);

    // The guard that shows the field's error when the focus leaves it half filled; the window that owns
    // the field gives it hers.
    void setHandlerGuard(const HandlerGuard& guard) { m_guard = &guard; }

    // Whether a text has the mask's shape: each separator in its place, a digit or a blank elsewhere.
    bool fits(const QString& text) const;
    // Whether every required position of a text holds a digit.
    bool isComplete(const QString& text) const;
    bool isComplete() const { return isComplete(text()); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Position {
        enum Kind { Optional, Required, Literal } kind;
        QChar literal;
    };
    // A change worked out on a copy, so that a refused character leaves the field untouched.
    struct Edit {
        QString text;
        int cursor = 0;
        int stepEnd = -1; // where the cursor came to rest after stepping over a separator by itself
    };

    int size() const { return static_cast<int>(m_positions.size()); }
    bool isEditable(int index) const;
    int nextEditable(int from) const;
    int previousEditable(int from) const;
    bool isSeparator(QChar c) const;
    Edit startEdit() const;
    void apply(const Edit& edit);
    bool typeInto(Edit& edit, QChar c) const;
    bool typeText(const QString& chars, int stepEnd);
    void blankRange(int from, int to, int cursor);
    void blankSelection();
    void cutSelection();
    void pasteClipboard();
    void validate();

    std::vector<Position> m_positions;
    QChar m_blank = u'_';
    QString m_beforeEdit;
    int m_stepEnd = -1;
    bool m_edited = false;
    bool m_keepingFocus = false;
    const HandlerGuard* m_guard = nullptr;
};

} // namespace zentrel
