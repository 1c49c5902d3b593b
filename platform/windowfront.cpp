#include "platform/windowfront.h"

#include <QWidget>

namespace zentrel {

void showInFront(QWidget* window) {
    // Normal also undoes a maximise, which the fixed-size windows do not offer but a window manager may.
    window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace zentrel
