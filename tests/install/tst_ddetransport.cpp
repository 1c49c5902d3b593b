#include "install/programgroups.h"

#include "tempworkingdir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtTest>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

using namespace zentrel;

namespace {

// Where Program Manager's groups live on this system: a folder each under the Start Menu's programs.
QDir programs() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
}

// The shortcuts of a group, whatever case the system gives the group's folder ("Startup", "StartUp").
QStringList shortcuts(const QString& group) {
    for (const QString& folder : programs().entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.compare(group, Qt::CaseInsensitive) == 0)
            return QDir(programs().filePath(folder)).entryList({QStringLiteral("*.lnk")}, QDir::Files);
    }
    return {};
}

QString groupFolder(const QString& group) {
    for (const QString& folder : programs().entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.compare(group, Qt::CaseInsensitive) == 0)
            return programs().filePath(folder);
    }
    return {};
}

// What a shortcut starts and in which folder ("Start in"), read through the shell's own interface.
struct Shortcut {
    QString target = QStringLiteral("unreadable");
    QString folder;
};

Shortcut readShortcut(const QString& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return {QStringLiteral("no shell link object"), {}};
    Shortcut shortcut;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
        wchar_t buffer[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(name.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, 0))) {
            shortcut.target = QString::fromWCharArray(buffer);
            wchar_t folder[MAX_PATH] = {};
            if (SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH)))
                shortcut.folder = QString::fromWCharArray(folder);
        }
        file->Release();
    }
    link->Release();
    return shortcut;
}

// Asks the groups' folder windows to close, as their close buttons do; whether there was any.
bool closeGroupWindows() {
    bool any = false;
    for (const wchar_t* title : {L"Startup", L"Zentrel"}) {
        for (HWND window = FindWindowW(nullptr, title); window;
             window = FindWindowExW(nullptr, window, nullptr, title)) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            any = true;
        }
    }
    return any;
}

} // namespace

// The first run's two program groups through Program Manager's DDE interface, into the system's Start
// Menu (under Wine, the test prefix's): both items appear and start the program file of the working
// directory in that directory, and a second first run adds no second item.
class TestDdeTransport : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void bothGroupsGetTheProgram();
    void secondFirstRunAddsNoSecondItem();

  private:
    void firstRun();

    TempWorkingDir m_work;
    QString m_programFile;
};

void TestDdeTransport::initTestCase() {
    QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // A program file to point at: Program Manager takes no item for a file that does not exist.
    m_programFile = m_work.filePath(QStringLiteral("zentrel.exe"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), m_programFile));
    for (const QString& group : {QStringLiteral("Startup"), QStringLiteral("Zentrel")}) {
        const QString folder = groupFolder(group);
        if (!folder.isEmpty())
            QVERIFY(QFile::remove(QDir(folder).filePath(QStringLiteral("Zentrel by Malvo.lnk"))) ||
                    shortcuts(group).isEmpty());
    }
}

void TestDdeTransport::cleanupTestCase() {
    // ShowGroup opens each group's folder window (under Wine, from a process of the shell that may take
    // seconds to start); they are closed, so that they take the activation from no later test.
    QTRY_VERIFY_WITH_TIMEOUT(FindWindowW(nullptr, L"Startup") && FindWindowW(nullptr, L"Zentrel"), 20000);
    // Closed until none has come for five seconds.
    const QDeadlineTimer end(40000);
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 5000) {
        QVERIFY2(!end.hasExpired(), "the groups' folder windows keep coming");
        if (closeGroupWindows())
            quiet.restart();
        QTest::qWait(100);
    }
    CoUninitialize();
}

void TestDdeTransport::firstRun() {
    ProgramGroupInstaller installer(ProgramGroupInstaller::platformTransport(m_work.path()),
                                    QCoreApplication::applicationFilePath());
    installer.installProgramGroups();
}

void TestDdeTransport::bothGroupsGetTheProgram() {
    firstRun();
    const QStringList expected{QStringLiteral("Zentrel by Malvo.lnk")};
    // The commands are not waited for: Program Manager carries them out in its own time.
    QTRY_COMPARE_WITH_TIMEOUT(shortcuts(QStringLiteral("Startup")), expected, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(shortcuts(QStringLiteral("Zentrel")), expected, 20000);
    for (const QString& group : {QStringLiteral("Startup"), QStringLiteral("Zentrel")}) {
        const QString link = QDir(groupFolder(group)).filePath(expected.first());
        const Shortcut shortcut = readShortcut(link);
        QCOMPARE(shortcut.target.toLower(), QDir::toNativeSeparators(m_programFile).toLower());
        // It starts the program in the working directory, where the settings file is.
        QCOMPARE(shortcut.folder.toLower(), QDir::toNativeSeparators(m_work.path()).toLower());
    }
}

void TestDdeTransport::secondFirstRunAddsNoSecondItem() {
    // The item of the second run's last command, taken away first, so that its return shows that
    // Program Manager has carried out all six.
    const QString last =
        QDir(groupFolder(QStringLiteral("Zentrel"))).filePath(QStringLiteral("Zentrel by Malvo.lnk"));
    QVERIFY(QFile::remove(last));
    firstRun();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(last), 20000);
    const QStringList expected{QStringLiteral("Zentrel by Malvo.lnk")};
    QCOMPARE(shortcuts(QStringLiteral("Startup")), expected);
    QCOMPARE(shortcuts(QStringLiteral("Zentrel")), expected);
}

QTEST_GUILESS_MAIN(TestDdeTransport)
#include "tst_ddetransport.moc"
