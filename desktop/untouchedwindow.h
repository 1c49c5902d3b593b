#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zentrel {

// Tells whether a window that the program opened by itself may still be taken away again: while it is
// shown and the user has not touched it. Touching is what only the user does to a window: a key or a
// mouse button pressed or the wheel turned in it or on its frame, moving or resizing it, and bringing it
// back to the front after it had lost the keyboard focus. Opening the window gives it the focus and lets
// the window manager place it; neither counts.
class UntouchedWindow : public QObject {
    Q_OBJECT

  public:
    // A window manager places a window within this long after it is first painted; later moves are the
    // user's.
    static constexpr int kPlacingTime = 1000;

    explicit UntouchedWindow(QWidget& window);
    ~UntouchedWindow() override;

    bool stillUntouched() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_window;
    QElapsedTimer m_painted;
    bool m_deactivated = false;
    bool m_touched = false;
};

} // namespace zentrel
