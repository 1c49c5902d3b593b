#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace zentrel {

// Gives the keyboard back to the window the user was in when one of the program's windows hides: the
// error box, the About window, the popup. None of the windows has a taskbar button, and a window manager
// that does not hand the focus on by itself (openbox keeps it on its root window) would leave the user
// typing into nothing, with no Alt+Tab to come back by; one that hands it to another program's window
// even after the program gave it back (xfwm4) sends the user's keys there.
class FocusReturn final : public QObject {
  public:
    explicit FocusReturn(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void returnFrom(QWidget* hidden);

    // The program's windows, the one activated last first.
    std::vector<QPointer<QWidget>> m_activated;
    // How many times one of the windows was shown.
    unsigned m_shown = 0;
    // Whether the user left the program's windows for another program's.
    bool m_elsewhere = false;
    // The window the focus was given back to last, and since when.
    QPointer<QWidget> m_returnedTo;
    QElapsedTimer m_sinceReturn;
};

} // namespace zentrel
