#pragma once

#include "install/firstruninstaller.h"
#include "install/progman.h"

#include <QString>

#include <memory>

namespace zentrel {

// The desktop-file ID of the program's menu entry (org.malvo.zentrel.desktop, less the suffix), which the
// package installs and the first run's own entries take over. The windows carry it too, so that a desktop
// shows them under the entry's name and icon.
QString desktopEntryId();

// The first run's installation in the program groups "Startup" (started at every logon) and "Zentrel"
// (a group of its own), whatever the host answers. The working directory is taken when the program
// starts, so that the items start the program where its settings file is.
class ProgramGroupInstaller final : public FirstRunInstaller {
  public:
    // The transport of this platform; the program file is this process's own executable outside Windows.
    explicit ProgramGroupInstaller(std::unique_ptr<GroupTransport> transport, QString programFile);

    void installProgramGroups() override;
    // Outside Windows, in the user's XDG folders; Program Manager's groups keep their names.
    void replaceFormerEntries() override;

    // This platform's transport: Program Manager's DDE interface on Windows; elsewhere our own interpreter
    // of the commands, in the user's XDG folders, starting the program in the given working directory.
    static std::unique_ptr<GroupTransport> platformTransport(const QString& workingDirectory);

    // The item text of Windows for a working directory: the program file in it, and the directory as
    // the default folder, so that a shortcut (the one started at logon above all) starts the program
    // where its settings file is.
    static QString windowsItemText(const QString& directory);

  private:
    void installGroup(TProgMan& progMan, const char* group, TActivateType show) const;

    std::unique_ptr<GroupTransport> m_transport;
    TProgMan m_progMan;
    QString m_programFile;
    QString m_directory;
};

} // namespace zentrel
