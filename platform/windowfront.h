#pragma once

class QWidget;

namespace zentrel {

// Shows a window un-minimised, on top and active. The program's windows have no taskbar button, so a
// window that the window manager minimised could not be brought back any other way.
void showInFront(QWidget* window);

} // namespace zentrel
