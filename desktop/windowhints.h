#pragma once

class QWidget;

namespace zentrel {

// Keeps a top-level window out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER on
// X11, Plasma's shell protocol on Plasma's Wayland session where the program is built with it). The hint
// is put on the window each time before it is mapped, since window managers drop the window's state when
// it is hidden. Other Wayland compositors offer no such hint; elsewhere it does nothing.
void keepOffTaskbar(QWidget* window);

// Asks the window manager, each time a window that stays on top is mapped, to keep it in the layer above
// other windows (_NET_WM_STATE_ABOVE on X11), where the program's other windows that stay on top are, so
// that raising it puts it over them. Elsewhere it does nothing.
void keepAboveOtherWindows(QWidget* window);

// The buttons a fixed-size window's frame is asked for on X11 (Motif window manager hints: decorations
// and functions), since Qt's own hints for a tool window ask for no decorations at all and leave the
// window manager's defaults, every button. Window managers that honour the hints draw a title bar with
// these buttons only; some keep a close button of their own whatever is asked. Elsewhere it does nothing.
enum class FrameButtons { None, CloseOnly };
void askForFrameButtons(QWidget* window, FrameButtons buttons);

// Keeps a window out of the program's window group on X11 (the group hint that Qt gives every window),
// so that window managers do not minimise or hide it along with another window of the program.
// Elsewhere it does nothing.
void keepOutOfWindowGroup(QWidget* window);

// Shows a window again exactly where it was when it was hidden. A window manager that takes the window
// out of its frame at the frame's place when it is hidden (mutter) would otherwise have it reopen higher
// by the height of its title bar at every showing.
void keepPlaceWhileHidden(QWidget* window);

// Maps a window that was hidden again only once the window manager has let it go (X11, for at most a
// second), so that a window manager slow to answer the hiding does not take away the state and the place
// given for the next showing. To be set after the window's other hints, whose show handlers it must
// precede. Elsewhere it does nothing.
void showOnlyOnceReleased(QWidget* window);

} // namespace zentrel
