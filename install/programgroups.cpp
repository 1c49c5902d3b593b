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

void ProgramGroupInstaller::installProgramGroups() {
#ifdef _WIN32
    const QString programFile = TProgMan::windowsProgramFile(m_directory);
#else
    const QString programFile = m_programFile;
#endif
    m_progMan.programItems.append(TProgMan::itemText(programFile, QStringLiteral("Zentrel by Malvo")));
    m_progMan.programGroup = QStringLiteral("Startup");
    m_progMan.ShowGroup = TActivateType::activateNormalSize;
    m_progMan.InstallGroup();
    m_progMan.programGroup = QStringLiteral("Zentrel");
    m_progMan.ShowGroup = TActivateType::iconizeNoActivate;
    m_progMan.InstallGroup();
}

} // namespace zentrel
