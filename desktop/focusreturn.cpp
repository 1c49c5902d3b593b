#include "desktop/focusreturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zentrel {

namespace {

// How long after the focus was given back a window manager may still hand it on by itself.
constexpr qint64 kSettleMs = 1000;

} // namespace

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
        return false;
    if (event->type() == QEvent::WindowActivate) {
        std::erase_if(m_activated, [window](const QPointer<QWidget>& w) { return !w || w == window; });
        m_activated.insert(m_activated.begin(), window);
        m_elsewhere = false;
    } else if (event->type() == QEvent::WindowDeactivate && window == m_returnedTo && !window->isHidden() &&
               !QApplication::activeWindow() && m_sinceReturn.elapsed() < kSettleMs) {
        // A window manager that hands the focus on by itself when a window goes may do so after the
        // program gave it back (xfwm4 hands it to the top window of the hidden one's layer, another
        // program's): it is asked once more.
        m_returnedTo = nullptr;
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(window)] {
            if (window && window->isVisible() && !QApplication::activeWindow()) {
                window->raise();
                window->activateWindow();
            }
        });
    } else if (event->type() == QEvent::WindowDeactivate && !window->isHidden() &&
               !QApplication::activeWindow()) {
        // Left while still shown, and for none of ours: the user went to another program.
        m_elsewhere = true;
    } else if (event->type() == QEvent::Show) {
        ++m_shown;
    } else if (event->type() == QEvent::Hide && !m_elsewhere && !m_activated.empty() &&
               m_activated.front() == window) {
        // Only from the window the user is in: one hidden while the user works in another program leaves
        // the focus there. And once the hiding is done, as a window shown meanwhile (the About window after
        // the popup, or the main window hidden only to change its layout) asks for the focus itself.
        QTimer::singleShot(0, this, [this, hidden = QPointer<QWidget>(window), shown = m_shown] {
            if (m_shown == shown)
                returnFrom(hidden);
        });
    }
    return false;
}

void FocusReturn::returnFrom(QWidget* hidden) {
    QWidget* back = QApplication::activeWindow();
    if (!back || back == hidden || !back->isVisible()) {
        const auto next =
            std::find_if(m_activated.begin(), m_activated.end(), [hidden](const QPointer<QWidget>& w) {
                return w && w != hidden && w->isVisible() && !w->isMinimized();
            });
        if (next == m_activated.end())
            return;
        back = *next;
        back->raise();
        back->activateWindow();
    }
    // Whether the window manager or the program gave it back, it may yet hand it on.
    m_returnedTo = back;
    m_sinceReturn.start();
}

} // namespace zentrel
