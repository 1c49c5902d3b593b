#pragma once

#include "app/controllerwindows.h"

#include <QMenu>

#include <functional>

namespace zentrel {

class HandlerGuard;

// The menu for hosts that show a menu of their own and never hand the program a right click; some open
// it on a left click too, so the way to the main window comes first, then the tray popup's three choices.
class HostMenu final : public QMenu {
  public:
    HostMenu(ControllerWindows& windows, const HandlerGuard& guard, std::function<void()> showMainWindow);
};

} // namespace zentrel
