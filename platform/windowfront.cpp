#include "platform/windowfront.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace zentrel {

void showInFront(QWidget* window) {
    // Normal also undoes a maximise, which the fixed-size windows do not offer but a window manager may.
    window->showNormal();
    window->raise();
    window->activateWindow();
    // A window hidden and shown again while the window system kept the input focus on it gets no new
    // activation, and the program would go on with no active window: no balloons, no focus frame, no
    // text cursor.
    if (QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

} // namespace zentrel
