#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace zentrel {

// Whether the window system puts the program's windows where the program asks. X11 window managers do,
// and so do KWin and mutter for the windows of their XWayland. Wayland lets no client place a toplevel
// window, and the X window manager of the wlroots compositors (sway) places every X window itself.
bool windowSystemKeepsPlaces();

// The same decision from what the session tells: Qt's platform name, and the name that the X window
// manager gives itself (_NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK window; empty when none runs).
bool keepsPlaces(const QString& platform, const QString& windowManager);

// Puts the frame of a shown top-level window at the place its move asked for, where the window system's
// frame is not the one Qt counted with: on Windows, where a window of fixed size lands a border's width
// to the left of its place. Elsewhere the frame is the window manager's and nothing is done.
void settleFramePlace(QWidget& window, QPoint place);

} // namespace zentrel
