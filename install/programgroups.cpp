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

std::unique_ptr<GroupTransport> ProgramGroupInstaller::platformTransport(const QString& workingDirectory) {
#ifdef _WIN32
    Q_UNUSED(workingDirectory);
    return std::make_unique<DdeTransport>();
#else
    // The installed menu entry is compiled in: the one the package installs, whatever is installed now.
    QFile installed(QStringLiteral(":/package/org.malvo.zentrel.desktop"));
    if (!installed.open(QIODevice::ReadOnly))
        qFatal("the program's desktop entry is missing from its resources");
    return std::make_unique<DesktopGroupInterpreter>(
        workingDirectory, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        DesktopIdentity{desktopEntryId(), {QStringLiteral("zentrel")}, installed.readAll()});
#endif
}

QString ProgramGroupInstaller::windowsItemText(const QString& directory) {
    return TProgMan::itemText(TProgMan::windowsProgramFile(directory), QStringLiteral("Zentrel by Malvo"),
                              directory);
}

void ProgramGroupInstaller::installProgramGroups() {
#ifdef _WIN32
    m_progMan.programItems.append(windowsItemText(m_directory));
#else
    // The interpreter of the commands starts the program in its working directory by itself.
    m_progMan.programItems.append(TProgMan::itemText(m_programFile, QStringLiteral("Zentrel by Malvo")));
#endif
    m_progMan.programGroup = QStringLiteral("Startup");
    m_progMan.ShowGroup = TActivateType::activateNormalSize;
    m_progMan.InstallGroup();
    m_progMan.programGroup = QStringLiteral("Zentrel");
    m_progMan.ShowGroup = TActivateType::iconizeNoActivate;
    m_progMan.InstallGroup();
}

} // namespace zentrel
