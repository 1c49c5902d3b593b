#pragma once

#include "app/controllerwindows.h"

#include <QMenu>

namespace zentrel {

class HandlerGuard;

// The tray popup's three choices as a menu, for hosts that show a menu of their own on every click and
// never hand the program a right click.
class HostMenu final : public QMenu {
  public:
    HostMenu(ControllerWindows& windows, const HandlerGuard& guard);

    // GNOME's tray shows an exported menu on every click and never asks the program for its popup.
    static bool hostShowsOnlyMenus();
};

} // namespace zentrel
