#pragma once

#include "install/progman.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentrel {

// What the entries written for the user share with the program's installed menu entry: its desktop-file
// ID, so that the user's entry takes the installed one's place, the IDs that older versions wrote, and
// the installed entry's text, whose keys every written entry carries so that search, categories and the
// comment stay those of the installed entry.
struct DesktopIdentity {
    QString id;
    QStringList formerIds;
    QByteArray installedEntry;
};

// The program groups of the desktops that have none: our own interpreter of the group commands. The group
// "Startup" becomes an XDG autostart entry, any other group an application-menu entry inside a submenu of
// that name. ShowGroup changes nothing. Every entry starts the program in the working directory it had at
// start-up, so that the settings file is found at logon. Running the commands again replaces the same files,
// each as a whole, and keeps the user's own off switch of the autostart entry; entries an older version
// wrote under a former ID give way to them. Every entry names the program in TryExec, so that an entry
// left behind once the program is gone is skipped by the session and the menu. An entry that cannot name
// the program or its folder exactly is not written, and its AddItem counts as not handed over.
class DesktopGroupInterpreter final : public GroupTransport {
  public:
    DesktopGroupInterpreter(QString workingDirectory, QString configHome, QString dataHome,
                            DesktopIdentity identity);

    bool open() override { return true; }
    bool execute(const QString& command) override;
    void close() override {}

    // Desktop Entry quoting: one argument of Exec, and a string value as any key holds it. Nothing may
    // hold a line break, which a desktop entry cannot carry safely; both give nothing for such a text.
    static std::optional<QString> execArgument(const QString& argument);
    static std::optional<QString> stringValue(const QString& value);

    // The folder to start the program in when the group's entry that an older version wrote under a
    // former ID starts this same program: the folder of the entry under the program's ID where there is
    // one already, else the former entry's own. Nothing when no such entry starts this program (another
    // build's, or none at all), which is then left as it is.
    std::optional<QString> formerItemFolder(const QString& group, const QString& programFile) const;

  private:
    bool addItem(const QString& arguments);
    bool writeFile(const QString& path, const QByteArray& content) const;
    QString autostartPath(const QString& id) const;
    QString menuEntryPath(const QString& id) const;
    QString groupEntryPath(const QString& group, const QString& id) const;
    QString offSwitch() const;

    QString m_workingDirectory;
    QString m_configHome;
    QString m_dataHome;
    DesktopIdentity m_identity;
    QString m_group;
};

} // namespace zentrel
