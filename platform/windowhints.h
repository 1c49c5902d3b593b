#pragma once

class QWidget;

namespace zentrel {

// Keeps a top-level window out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER on
// X11). The hint is put on the window each time before it is mapped, since window managers drop the
// window's state when it is hidden. Elsewhere it does nothing.
void keepOffTaskbar(QWidget* window);

} // namespace zentrel
