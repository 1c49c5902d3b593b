#include "install/programgroups.h"

#ifdef _WIN32
#include "install/ddetransport.h"
#else
#include "install/desktopgroups.h"
#endif

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zentrel {

QString desktopEntryId() {
    return QStringLiteral("org.malvo.zentrel");
}

ProgramGroupInstaller::ProgramGroupInstaller(std::unique_ptr<GroupTransport> transport, QString programFile)
    : m_transport(std::move(transport)), m_progMan(*m_transport), m_programFile(std::move(programFile)),
      m_directory(QDir::toNativeSeparators(QDir::currentPath())) {}

namespace {

// The first run's two groups in their order: the logon start, then a group of the program's own.
struct Group {
    const char* name;
    TActivateType show;
};
constexpr Group kGroups[] = {{"Startup", TActivateType::activateNormalSize},
                             {"Zentrel", TActivateType::iconizeNoActivate}};

constexpr const char* kItemTitle = "Zentrel by Malvo";

#ifndef _WIN32
std::unique_ptr<DesktopGroupInterpreter> desktopInterpreter(const QString& workingDirectory) {
    // The installed menu entry is compiled in: the one the package installs, whatever is installed now.
    QFile installed(QStringLiteral(":/package/org.malvo.zentrel.desktop"));
    if (!installed.open(QIODevice::ReadOnly))
        qFatal("the program's desktop entry is missing from its resources");
    // The first packages named every entry "zentrel".
    return std::make_unique<DesktopGroupInterpreter>(
        workingDirectory, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        DesktopIdentity{desktopEntryId(), {QStringLiteral("zentrel")}, installed.readAll()});
}
#endif

} // namespace

std::unique_ptr<GroupTransport> ProgramGroupInstaller::platformTransport(const QString& workingDirectory) {
#ifdef _WIN32
    Q_UNUSED(workingDirectory);
    return std::make_unique<DdeTransport>();
#else
    return desktopInterpreter(workingDirectory);
#endif
}

QString ProgramGroupInstaller::windowsItemText(const QString& directory) {
    return TProgMan::itemText(TProgMan::windowsProgramFile(directory), QString::fromLatin1(kItemTitle),
                              directory);
}

void ProgramGroupInstaller::installGroup(TProgMan& progMan, const char* group, TActivateType show) const {
    if (progMan.programItems.isEmpty()) {
#ifdef _WIN32
        progMan.programItems.append(windowsItemText(m_directory));
#else
        // The interpreter of the commands starts the program in its working directory by itself.
        progMan.programItems.append(TProgMan::itemText(m_programFile, QString::fromLatin1(kItemTitle)));
#endif
    }
    progMan.programGroup = QString::fromLatin1(group);
    progMan.ShowGroup = show;
    progMan.InstallGroup();
}

void ProgramGroupInstaller::installProgramGroups() {
    for (const Group& group : kGroups)
        installGroup(m_progMan, group.name, group.show);
}

void ProgramGroupInstaller::replaceFormerEntries() {
#ifndef _WIN32
    for (const Group& group : kGroups) {
        const std::optional<QString> folder =
            desktopInterpreter(QString())->formerItemFolder(QString::fromLatin1(group.name), m_programFile);
        if (!folder)
            continue;
        // Written as the first run in that folder would write them, the user's off switch kept.
        const std::unique_ptr<DesktopGroupInterpreter> interpreter = desktopInterpreter(*folder);
        TProgMan progMan(*interpreter);
        installGroup(progMan, group.name, group.show);
    }
#endif
}

} // namespace zentrel
