#pragma once

class QString;
class QWidget;

namespace zentrel {

// Shows a window un-minimised, on top and active. The program's windows have no taskbar button, so a
// window that the window manager minimised could not be brought back any other way.
//
// Wayland compositors, and sway for the X11 windows of its XWayland, refuse to hand the focus to a
// program that asks for it without a token from the user's action (an activation token), and only mark
// the window as wanting attention. Where such a token has come (from the tray host or a second start) it
// goes with the request; where none has, or the compositor still refuses, a window already shown is
// unmapped and mapped again, since every such session puts a newly mapped window on top with the focus.
void showInFront(QWidget* window);

// A token of the user's action that whoever asked for a window (the tray host, a later start) passes on;
// the next window brought to the front on Wayland hands it to the compositor.
void offerActivationToken(const QString& token);

} // namespace zentrel
