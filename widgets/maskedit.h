#pragma once

#include "widgets/editmask.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <stdexcept>

namespace zentrel {

class HandlerGuard;

// The refusal of a masked edit that is left with a required position empty.
class MaskEditError : public std::runtime_error {
  public:
    MaskEditError() : std::runtime_error("Invalid input value.  Use escape key to abandon changes") {}
};

// A date field with an edit mask ("!99/99/00;1;_", see EditMask). The line edit's own text is the
// field's value, blanks included; the "_" are only drawn. Every way of editing (keys, paste, the context
// menu, drop, the input method, undo) goes through the mask's rules, and a validator refuses any other
// change that would break the mask's shape. A text set from outside that does not fit the mask is kept as
// it is until the first edit puts its digits into the mask's places.
class TMaskEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TMaskEdit(const QString& mask, QWidget* parent = nullptr);

    // The guard that shows the field's error when the focus leaves it half filled; the window that owns
    // the field gives it hers.
    void setHandlerGuard(const HandlerGuard& guard) { m_guard = &guard; }

    // Whether a text has the mask's shape: each separator in its place, a digit or a blank elsewhere.
    bool fits(const QString& text) const { return m_mask.fits(text); }
    // Whether every required position of a text holds a digit.
    bool isComplete(const QString& text) const { return m_mask.isComplete(text); }
    bool isComplete() const { return isComplete(text()); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Whether an edit has left a required position empty, so that the field keeps the focus.
    bool refusesToBeLeft() const;
    EditMask::Edit startEdit(int stepEnd = -1) const;
    void apply(const EditMask::Edit& edit);
    bool typeText(const QString& chars, int stepEnd);
    void blankSelection();
    void cutSelection();
    void pasteClipboard();
    void validate();

    EditMask m_mask;
    QString m_beforeEdit;
    int m_stepEnd = -1;
    bool m_edited = false;
    bool m_keepingFocus = false;
    const HandlerGuard* m_guard = nullptr;
    // The control whose press the field refused, whose release goes nowhere either.
    QPointer<QWidget> m_refusedPress;
};

} // namespace zentrel
