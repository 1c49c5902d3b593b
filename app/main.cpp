#include "app/commandline.h"
#include "app/commandrun.h"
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
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>

#include <cstdio>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>
#endif

using namespace zentrel;

namespace {

// A Windows program of the GUI subsystem has no console of its own: an answer given in a console goes
// to that of the caller, unless the caller has sent the output elsewhere (a file, a pipe, NUL). Started
// from a console, the program is given no usable output, or one it cannot write to until it attaches.
void answerInTheCallersConsole() {
#ifdef Q_OS_WIN
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool sentElsewhere = out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    if (!sentElsewhere && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::FILE* ignored = nullptr;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }
#endif
}

// The locale's short date pattern is read once; a change while the program runs is not taken up.
DateRules systemDateRules(const Clock& clock) {
    return DateRules(clock, QLocale::system().dateFormat(QLocale::ShortFormat).toStdString());
}

// Text goes out as UTF-8, except into a Windows console, which is given the characters themselves: it
// would read the bytes in its own code page, and a name with "é" would come out garbled.
void print(const std::string& text, std::FILE* stream) {
    if (text.empty())
        return;
#ifdef Q_OS_WIN
    std::fflush(stream);
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)) {
        const std::wstring wide = QString::fromStdString(text).toStdWString();
        DWORD written = 0;
        WriteConsoleW(console, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::fputs(text.c_str(), stream);
}

int answer(const CommandLineAnswer& answer) {
    answerInTheCallersConsole();
    print(answer.out, stdout);
    print(answer.err, stderr);
    std::fflush(stdout);
    return answer.exitCode;
}

// --reading, --chart and --calendar: no display, no tray, no word to a running instance.
int runOutput(int argc, char* argv[], const CommandRequest& request) {
    // Qt's notes (what the offscreen platform cannot do, a runtime folder it had to choose) are no part
    // of the answer; its errors are.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const SystemClock clock;
    if (request.command != Command::Chart) {
        const QCoreApplication app(argc, argv);
        return answer(runCommand(request, systemDateRules(clock)));
    }
#ifndef Q_OS_WIN
    // Drawn off any screen, the picture is the same in every session and needs none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication::setDesktopSettingsAware(false);
    const QApplication app(argc, argv);
    useFixedStyle();
    return answer(runCommand(request, systemDateRules(clock)));
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before the application object exists: no display, no tray, no file is touched.
    const ParsedCommandLine commandLine = parseCommandLine(programArguments(argc, argv));
    if (commandLine.answer)
        return answer(*commandLine.answer);
    if (commandLine.request.command != Command::Start)
        return runOutput(argc, argv, commandLine.request);
    if (const QString missing = missingGraphicalSession(); !missing.isEmpty()) {
        std::fprintf(stderr, "zentrel: %s.\n", qPrintable(missing));
        return exitstatus::kNoGraphicalSession;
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
        return exitstatus::kFailure;
    }

    const SystemClock clock;
    const DateRules rules = systemDateRules(clock);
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
