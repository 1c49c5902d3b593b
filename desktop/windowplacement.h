#pragma once

#include <QString>

namespace zentrel {

// Whether the window system puts the program's windows where the program asks. X11 window managers do,
// and so do KWin and mutter for the windows of their XWayland. Wayland lets no client place a toplevel
// window, and the X window manager of the wlroots compositors (sway) places every X window itself.
bool windowSystemKeepsPlaces();

// The same decision from what the session tells: Qt's platform name, and the name that the X window
// manager gives itself (_NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK window; empty when none runs).
bool keepsPlaces(const QString& platform, const QString& windowManager);

} // namespace zentrel
