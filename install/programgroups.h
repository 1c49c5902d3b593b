#pragma once

#include "app/forms.h"
#include "install/progman.h"

#include <QString>

#include <memory>

namespace zentrel {

// The first run's installation in the program groups "Startup" (started at every logon) and "Zentrel"
// (a group of its own), whatever the host answers. DirectoryListBox1 takes the working directory when the
// program starts and Label1 the item text; neither is shown.
class ProgramGroupInstaller final : public FirstRunInstaller {
  public:
    // The transport of this platform; the program file is this process's own executable outside Windows.
    explicit ProgramGroupInstaller(std::unique_ptr<GroupTransport> transport, QString programFile);

    void installProgramGroups() override;

    const QString& DirectoryListBox1() const { return m_directory; }
    const QString& Label1() const { return m_label1; }
    TProgMan& ProgMan1() { return m_progMan; }

    // This platform's transport: Program Manager's DDE interface on Windows; elsewhere our own interpreter
    // of the commands, in the user's XDG folders, starting the program in the given working directory.
    static std::unique_ptr<GroupTransport> platformTransport(const QString& workingDirectory);

  private:
    std::unique_ptr<GroupTransport> m_transport;
    TProgMan m_progMan;
    QString m_programFile;
    QString m_directory;
    QString m_label1;
};

} // namespace zentrel
