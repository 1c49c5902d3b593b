#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zentrel {

// How the program-group host is to show a group; the numbers are those its ShowGroup command takes.
enum class TActivateType {
    activateNormalSize = 1,
    activateAndIconize = 2,
    activateMaximize = 3,
    iconizeNoActivate = 7,
};

// The channel to the program-group host: one conversation per run, one command text at a time.
class GroupTransport {
  public:
    virtual ~GroupTransport() = default;
    // Whether a conversation could be opened; without one every command fails to be handed over.
    virtual bool open() = 0;
    // Hands one command text over (CR LF included); whether it was handed over.
    virtual bool execute(const QString& command) = 0;
    virtual void close() = 0;
};

// The group installer: creates and shows a group and adds the program items to it, with the command
// texts of the program-group host, whatever the host makes of them.
class TProgMan {
  public:
    explicit TProgMan(GroupTransport& transport);

    QString programGroup = QStringLiteral("Startup");
    QStringList programItems;
    TActivateType ShowGroup = TActivateType::activateNormalSize;
    std::function<void()> OnGroupError;
    std::function<void()> OnItemError;

    // One run: a conversation, CreateGroup and ShowGroup for programGroup, one AddItem per item, close.
    // It returns normally whatever reached the host.
    void InstallGroup();

    // An item text, "command line,name", and with a default folder (the folder the item starts the
    // program in) that folder in AddItem's seventh place: "command line,name,,,,,folder". A command line
    // or folder that holds a comma, a blank or a parenthesis is put in double quotes, so that the split
    // at commas keeps it whole.
    static QString itemText(const QString& commandLine, const QString& name,
                            const QString& defaultFolder = QString());
    // The program file on Windows: the directory joined to "\zentrel.exe", with one backslash at the
    // root of a drive.
    static QString windowsProgramFile(const QString& directory);
    // The item text split at the commas outside double quotes into AddItem's seven parameters (command
    // line, name, icon path, icon index, x, y, default folder), the missing ones empty.
    static QStringList splitItem(const QString& item);
    // The AddItem command of an item text.
    static QString addItemCommand(const QString& item);

  private:
    GroupTransport& m_transport;
};

} // namespace zentrel
