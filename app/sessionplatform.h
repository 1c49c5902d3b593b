#pragma once

#include <QString>

namespace zentrel {

// What the session lacks for the program to show its icons and windows, as one line ("no graphical
// session: ..."), or an empty text. Qt would otherwise end the program with an abort once it finds no
// display. A platform the user chose that needs no display server of X11 or Wayland is left to Qt. Called
// before the application object exists.
QString missingGraphicalSession();

// On a Wayland session with XWayland the program runs through X11, where its windows keep the places it
// gives them (the popup at 535, 396); Wayland lets no program place its windows. Without XWayland it runs
// on Wayland itself, whatever platform Qt was built to prefer (on GNOME Qt would try X11 and find no
// display). A platform the user chose with QT_QPA_PLATFORM stays. Called before the application object
// exists.
void preferX11OnWayland();

// Qt picks its platform theme after the desktop's name: on GNOME, XFCE, Cinnamon, MATE and the like its
// GTK theme plugin, which starts GTK and a GL driver (14 to 70 MB and several times the start-up's CPU)
// for colours, a style and dialogs that the program's fixed look and palette leave unused. Unless the
// user names a theme in QT_QPA_PLATFORMTHEME, Qt's own generic theme serves on every desktop, as on a
// session that names none. Called before the application object exists.
void leaveDesktopThemeOut();

} // namespace zentrel
