#pragma once

class QString;

namespace zentrel {

// The critical message box that shows a handler's error: over the window the user works in, on top like
// the program's other windows, and with no taskbar button of its own.
void showErrorBox(const QString& caption, const QString& message);

} // namespace zentrel
