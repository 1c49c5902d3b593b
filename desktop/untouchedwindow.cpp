/*
 * Watches the whole application's events from construction until the window is touched or its
 * grace runs out, and answers from that whether it is still untouched.
 */
#include "desktop/untouchedwindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zentrel {

UntouchedWindow::UntouchedWindow(QWidget& window, int graceMilliseconds)
    : m_window(&window), m_grace(graceMilliseconds) {
    m_since.start();
    // Input goes to the window's controls, not to the window: watch everything, for a few seconds.
    qApp->installEventFilter(this);
}

UntouchedWindow::~UntouchedWindow() {
    qApp->removeEventFilter(this);
}

bool UntouchedWindow::stillUntouched() const {
    return !m_touched && m_window && m_window->isVisible() && !m_since.hasExpired(m_grace);
}

bool UntouchedWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
        // window() climbs from the control to its top-level window, so input in a separate dialog
        // does not count.
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && m_window && widget->window() == m_window)
            m_touched = true;
        break;
    default:
        break;
    }
    // The answer can no longer turn back to yes, so the filter goes.
    if (m_touched || m_since.hasExpired(m_grace))
        qApp->removeEventFilter(this);
    return false;
}

} // namespace zentrel
