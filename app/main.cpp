#include "app/commandline.h"
#include "app/errorbox.h"
#include "app/program.h"
#include "app/sessionplatform.h"
#include "app/singleinstance.h"
#include "app/traycontroller.h"
#include "install/programgroups.h"
#include "model/clock.h"
#include "settings/filereplacement.h"
#include "tray/trayhost.h"
#include "widgets/fixedstyle.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace zentrel;

namespace {

// A Windows program of the GUI subsystem has no console of its own: an answer given in a console goes
// to that of the caller, unless the caller has sent the output elsewhere.
void answerInTheCallersConsole() {
#ifdef Q_OS_WIN
    if (!GetStdHandle(STD_OUTPUT_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::FILE* ignored = nullptr;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before the application object exists: no display, no tray, no file is touched.
    if (const auto answer = answerCommandLine(argc, argv)) {
        answerInTheCallersConsole();
        std::fputs(answer->out.c_str(), stdout);
        std::fputs(answer->err.c_str(), stderr);
        return answer->exitCode;
    }
    // A save that an instance begins from here on, this one's or another's, is never taken for one that
    // never ended.
    const FileStamp startedAt = fileStampNow();
    preferX11OnWayland();
    leaveDesktopThemeOut();
    // A Wayland session knows a window's program by its app ID alone, which Qt takes from this name
    // (else from the program file's name, which no installed entry has). Qt 6.8 also puts it on X11
    // windows beside WM_CLASS; Qt 6.4 does not, and there the X11 class "zentrel", which the entry's
    // StartupWMClass names, finds the entry. Set before any window exists, so that each has it.
    QApplication::setDesktopFileName(desktopEntryId());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zentrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/1mainicon.png")));
    // The program ends only through its two Close actions, never by closing or hiding a window.
    QApplication::setQuitOnLastWindowClosed(false);
    useFixedStyle();

    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Claim::Run:
        break;
    case SingleInstance::Claim::Shown:
        return 0;
    case SingleInstance::Claim::Unanswered:
        std::fprintf(stderr, "zentrel: %s.\n", qPrintable(instance.problem()));
        showErrorBox(applicationTitle(), instance.problem() + u'.');
        return 1;
    }

    // The locale's short date pattern is read once; a change while the program runs is not taken up.
    const SystemClock clock;
    const DateRules rules(clock, QLocale::system().dateFormat(QLocale::ShortFormat).toStdString());
    Reading reading;
    SettingsFile settings;
    // Only the session's one instance gets here: a second start never sees the saves of the first.
    settings.removeLeftoverSaves(startedAt);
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
