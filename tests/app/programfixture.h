#pragma once

#include "app/aboutwindow.h"
#include "app/program.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "desktop/clockchangewatch.h"
#include "ui/mainwindow.h"

#include "errorrecorder.h"
#include "fixedclock.h"
#include "fixedtrayhost.h"
#include "noinstallation.h"
#include "tempworkingdir.h"

#include <QByteArray>
#include <QTimer>

#include <memory>
#include <optional>

// One run of the program with its four windows, in a working directory of its own, on 20 December 2026
// (unless another day is given) in a day-first locale. Without settings content there is no zentrel.ini: a first run.
struct ProgramFixture {
    explicit ProgramFixture(std::optional<QByteArray> settingsContent = QByteArray("Anna;24/12/65\r\n"),
                            bool trayAvailable = true, zentrel::CalendarDate today = {2026, 12, 20})
        : clock(today), trayHost(trayAvailable) {
        if (settingsContent)
            dir.write(QStringLiteral("zentrel.ini"), *settingsContent);
        program = std::make_unique<zentrel::Program>(session, installer, trayHost, errors.presenter());
    }
    zentrel::TForm1& form1() { return program->form1(); }
    zentrel::TForm2& form2() { return program->mainWindow(); }
    zentrel::TForm3& about() { return program->aboutWindow(); }
    zentrel::TForm4& popup() { return program->trayPopup(); }
    bool startedUp() { return !form1().Timer1() || !form1().Timer1()->isActive(); }
    // What the system tells when the wall clock was set or the zone changed.
    void clockChanged() { emit form1().findChild<zentrel::ClockChangeWatch*>()->changed(); }

    TempWorkingDir dir;
    ErrorRecorder errors;
    zentrel::FixedClock clock{{2026, 12, 20}};
    zentrel::DateRules rules{clock, "dd/MM/yyyy"};
    zentrel::Reading reading;
    zentrel::SettingsFile settings;
    zentrel::Session session{rules, reading, settings};
    zentrel::NoInstallation installer;
    zentrel::FixedTrayHost trayHost;
    std::unique_ptr<zentrel::Program> program;
};
