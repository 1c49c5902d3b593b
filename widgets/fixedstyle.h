#pragma once

class QWidget;

namespace zentrel {

// The windows are drawn the same whatever the desktop's theme, palette and style: one style and its own
// palette for the whole program. Called once, before the first window is built.
void useFixedStyle();

// How screen readers see a top-level window: a frame or a dialog, named by its caption.
enum class WindowRole { Frame, Dialog };
void setAccessibleWindowRole(QWidget* window, WindowRole role);

} // namespace zentrel
