#include "desktop/untouchedwindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zentrel {

UntouchedWindow::UntouchedWindow(QWidget& window) : m_window(&window) {
    // Input goes to the window's controls, not to the window: everything is watched until the first touch.
    qApp->installEventFilter(this);
}

UntouchedWindow::~UntouchedWindow() {
    qApp->removeEventFilter(this);
}

bool UntouchedWindow::stillUntouched() const {
    return !m_touched && m_window && m_window->isVisible();
}

bool UntouchedWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_window || widget->window() != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
        m_touched = true;
        break;
    case QEvent::Paint:
        if (widget == m_window && !m_painted.isValid())
            m_painted.start();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (widget == m_window && m_painted.isValid() && m_painted.hasExpired(kPlacingTime))
            m_touched = true;
        break;
    case QEvent::WindowDeactivate:
        if (widget == m_window)
            m_deactivated = true;
        break;
    case QEvent::WindowActivate:
        if (widget == m_window && m_deactivated)
            m_touched = true;
        break;
    case QEvent::Hide:
        // Hidden, the window is no longer the one the program opened; nothing needs watching.
        if (widget == m_window)
            m_touched = true;
        break;
    default:
        break;
    }
    if (m_touched)
        qApp->removeEventFilter(this);
    return false;
}

} // namespace zentrel
