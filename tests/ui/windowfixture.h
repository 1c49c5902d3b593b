/*
 * Builds the objects that TForm2 takes, in declaration order: rules needs clock, session needs
 * rules, reading and settings, guard needs errors, and form comes last, so moving a member could
 * hand it over before it is constructed.
 */
#pragma once

#include "model/daterules.h"
#include "model/reading.h"
#include "settings/settingsfile.h"
#include "ui/mainwindow.h"
#include "ui/session.h"

#include "errorrecorder.h"
#include "fixedclock.h"
#include "recordingtray.h"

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
    const zentrel::HandlerGuard guard{QStringLiteral("Zentrel  by Malvo"), errors.presenter()};
    zentrel::TForm2 form{session, tray, guard};
};
