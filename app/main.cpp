#include "app/commandline.h"
#include "app/program.h"
#include "app/sessionplatform.h"
#include "app/singleinstance.h"
#include "app/traycontroller.h"
#include "install/programgroups.h"
#include "model/clock.h"
#include "platform/fixedstyle.h"
#include "platform/trayhost.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>

#include <cstdio>

using namespace zentrel;

int main(int argc, char* argv[]) {
    // Answered before the application object exists: no display, no tray, no file is touched.
    if (const auto answer = answerCommandLine(argc, argv)) {
        std::fputs(answer->out.c_str(), stdout);
        std::fputs(answer->err.c_str(), stderr);
        return answer->exitCode;
    }
    preferX11OnWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zentrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/1mainicon.png")));
    // The program ends only through its two Close actions, never by closing or hiding a window.
    QApplication::setQuitOnLastWindowClosed(false);
    useFixedStyle();

    SingleInstance instance;
    if (!instance.claim())
        return 0;

    // The locale's short date pattern is read once; a change while the program runs is not taken up.
    const SystemClock clock;
    const DateRules rules(clock, QLocale::system().dateFormat(QLocale::ShortFormat).toStdString());
    Reading reading;
    SettingsFile settings;
    Session session{rules, reading, settings};
    // The working directory at start-up is where the settings file lives; the program groups start the
    // program there.
    ProgramGroupInstaller installer(ProgramGroupInstaller::platformTransport(QDir::currentPath()),
                                    QCoreApplication::applicationFilePath());
    const SystemTrayHost trayHost;
    Program program(session, installer, trayHost);
    instance.setShowMainWindow([&program] { program.form1().TrayIconClick(); });
    return QApplication::exec();
}
