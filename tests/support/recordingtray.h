#pragma once

#include "ui/session.h"

// What the main window asks of the tray side, counted.
class RecordingTray final : public zentrel::TrayControl {
  public:
    void switchTrayIconsOff() override { ++iconsOff; }
    void showAbout() override { ++aboutShown; }
    int iconsOff = 0;
    int aboutShown = 0;
};
