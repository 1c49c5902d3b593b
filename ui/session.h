#pragma once

#include "model/daterules.h"
#include "model/reading.h"
#include "settings/settingsfile.h"

namespace zentrel {

// What the windows share for one run: the date rules, the shared reading and the settings file.
// Each window is given it when it is created.
struct Session {
    const DateRules& rules;
    Reading& reading;
    SettingsFile& settings;
};

// What the main window asks of the tray side of the program.
class TrayControl {
  public:
    virtual ~TrayControl() = default;
    // Removes the three icons from the notification area at once, in their order.
    virtual void switchTrayIconsOff() = 0;
    // Shows the About window with its animation running.
    virtual void showAbout() = 0;
};

} // namespace zentrel
