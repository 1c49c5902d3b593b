#pragma once

#include "app/aboutwindow.h"
#include "app/program.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "model/clock.h"
#include "ui/mainwindow.h"

#include "errorrecorder.h"
#include "tempworkingdir.h"

#include <QByteArray>
#include <QTimer>

#include <memory>
#include <optional>

// One run of the program with its four windows, in a working directory of its own, on 20 December 2026
// in a day-first locale. Without settings content there is no zentrel.ini: a first run.
struct ProgramFixture {
    explicit ProgramFixture(std::optional<QByteArray> settingsContent = QByteArray("Anna;24/12/65\r\n")) {
        if (settingsContent)
            dir.write(QStringLiteral("zentrel.ini"), *settingsContent);
        program = std::make_unique<zentrel::Program>(session, installer);
    }
    zentrel::TForm1& form1() { return *program->forms().Form1; }
    zentrel::TForm2& form2() { return *program->forms().Form2; }
    zentrel::TForm3& about() { return *program->forms().Form3; }
    zentrel::TForm4& popup() { return *program->forms().Form4; }
    bool startedUp() { return !form1().Timer1() || !form1().Timer1()->isActive(); }

    TempWorkingDir dir;
    ErrorRecorder errors;
    zentrel::FixedClock clock{{2026, 12, 20}};
    zentrel::DateRules rules{clock, "dd/MM/yyyy"};
    zentrel::Reading reading;
    zentrel::SettingsFile settings;
    zentrel::Session session{rules, reading, settings};
    zentrel::NoInstallation installer;
    std::unique_ptr<zentrel::Program> program;
};
