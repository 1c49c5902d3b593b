#pragma once

#include "model/clock.h"
#include "model/daterules.h"
#include "model/reading.h"
#include "settings/settingsfile.h"
#include "ui/mainwindow.h"
#include "ui/session.h"

#include "errorrecorder.h"

// What the main window asks of the tray side, counted.
class RecordingTray final : public zentrel::TrayControl {
  public:
    void switchTrayIconsOff() override { ++iconsOff; }
    void showAbout() override { ++aboutShown; }
    int iconsOff = 0;
    int aboutShown = 0;
};

// The main window on its own on 20 December 2026, with the error box recorded.
struct WindowFixture {
    explicit WindowFixture(const char* pattern = "dd/MM/yyyy") : rules(clock, pattern) {}

    ErrorRecorder errors;
    zentrel::FixedClock clock{{2026, 12, 20}};
    zentrel::DateRules rules;
    zentrel::Reading reading;
    zentrel::SettingsFile settings;
    zentrel::Session session{rules, reading, settings};
    RecordingTray tray;
    zentrel::TForm2 form{session, tray};
};
