#include "install/desktopgroups.h"

#include "settings/filereplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zentrel {

namespace {

const QString kStartup = QStringLiteral("Startup");

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

QString unquoted(const QString& field) {
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        return field.mid(1, field.size() - 2);
    return field;
}

// A folder name the system could not decode stands as U+FFFD for its bytes, which no entry can give back.
bool isDecoded(const QString& path) {
    return !path.contains(QChar::ReplacementCharacter);
}

// The program's path as an entry can carry it: a double quote would be taken for quoting by the item
// text's split at commas, which then cuts the path into another program; launchers look the program up
// before they turn a doubled percent sign back into one, so that a percent sign names no program.
bool isFaithfulProgram(const QString& program) {
    return isDecoded(program) && !program.contains(u'"') && !program.contains(u'%');
}

// The user's own off switch in an autostart entry that is there already, as its lines to keep.
QString offSwitchOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString kept;
    bool inMainGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        const qsizetype eq = line.indexOf('=');
        if (!inMainGroup || eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "Hidden" && (value == "true" || value == "1"))
            kept += QStringLiteral("Hidden=true\n");
        if (key == "X-GNOME-Autostart-enabled" && (value == "false" || value == "0"))
            kept += QStringLiteral("X-GNOME-Autostart-enabled=false\n");
    }
    return kept;
}

QString fileStem(const QString& name) {
    QString stem = name.toLower();
    stem.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return stem;
}

} // namespace

DesktopGroupInterpreter::DesktopGroupInterpreter(QString workingDirectory, QString configHome,
                                                 QString dataHome, QString iconName)
    : m_workingDirectory(std::move(workingDirectory)), m_configHome(std::move(configHome)),
      m_dataHome(std::move(dataHome)), m_iconName(std::move(iconName)) {}

std::optional<QString> DesktopGroupInterpreter::stringValue(const QString& value) {
    if (hasLineBreak(value))
        return std::nullopt;
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

std::optional<QString> DesktopGroupInterpreter::execArgument(const QString& argument) {
    if (hasLineBreak(argument))
        return std::nullopt;
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString quoted;
    for (QChar c : argument) {
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            quoted += u'\\';
        quoted += c;
        // A percent sign would start a field code.
        if (c == u'%')
            quoted += u'%';
    }
    if (needsQuotes)
        quoted = u'"' + quoted + u'"';
    // The quoted argument is then a string value like any other: its backslashes are doubled.
    return stringValue(quoted);
}

bool DesktopGroupInterpreter::execute(const QString& command) {
    static const QRegularExpression shape(QStringLiteral("^\\[(\\w+)\\((.*)\\)\\]\\r\\n$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(command);
    if (!match.hasMatch())
        return false;
    const QString verb = match.captured(1);
    const QString arguments = match.captured(2);
    if (verb == QStringLiteral("CreateGroup")) {
        m_group = arguments;
        return !m_group.isEmpty() && !hasLineBreak(m_group);
    }
    if (verb == QStringLiteral("ShowGroup"))
        return true;
    if (verb == QStringLiteral("AddItem"))
        return addItem(arguments);
    return false;
}

bool DesktopGroupInterpreter::addItem(const QString& arguments) {
    if (m_group.isEmpty())
        return false;
    const QStringList fields = TProgMan::splitItem(arguments);
    const QString program = unquoted(fields[0]);
    if (!isFaithfulProgram(program) || !isDecoded(m_workingDirectory))
        return false;
    const QString name = fields[1].isEmpty() ? QFileInfo(program).fileName() : fields[1];
    const std::optional<QString> exec = execArgument(program);
    const std::optional<QString> path = stringValue(m_workingDirectory);
    const std::optional<QString> title = stringValue(name);
    const std::optional<QString> icon = stringValue(fields[2].isEmpty() ? m_iconName : unquoted(fields[2]));
    if (!exec || !path || !title || !icon)
        return false;
    const QString entry =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nPath=%3\nIcon=%4\n"
                       "Terminal=false\n")
            .arg(*title, *exec, *path, *icon);
    const QString stem = QStringLiteral("zentrel");
    if (m_group == kStartup) {
        const QString autostart =
            m_configHome + QStringLiteral("/autostart/") + stem + QStringLiteral(".desktop");
        // Sessions that know these start the program once their panel is up, so that the icons have a
        // tray to go to at once.
        const QString afterPanel =
            QStringLiteral("X-KDE-autostart-after=panel\nX-LXQt-Need-Tray=true\nX-GNOME-Autostart-Delay=3\n");
        return writeFile(autostart, (entry + afterPanel + offSwitchOf(autostart)).toUtf8());
    }

    // A submenu of the group's name: the entry, a .directory file for the submenu and a merged menu file.
    const QString group = fileStem(m_group);
    const std::optional<QString> groupTitle = stringValue(m_group);
    if (!groupTitle)
        return false;
    // The entry has the desktop-file ID of the installed menu entry: the user's own entry, which starts
    // the program in its settings folder, then takes that entry's place in every menu and list instead
    // of showing the program a second time beside it.
    const QString entryName = stem + QStringLiteral(".desktop");
    const QString directoryName = stem + u'-' + group + QStringLiteral(".directory");
    const QString directory =
        QStringLiteral("[Desktop Entry]\nType=Directory\nName=%1\nIcon=%2\n").arg(*groupTitle, *icon);
    const QString xmlGroup = m_group.toHtmlEscaped();
    const QString menu =
        QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>%1</Name>\n"
                       "    <Directory>%2</Directory>\n    <Include>\n      <Filename>%3</Filename>\n"
                       "    </Include>\n  </Menu>\n</Menu>\n")
            .arg(xmlGroup, directoryName, entryName);
    return writeFile(m_dataHome + QStringLiteral("/applications/") + entryName, entry.toUtf8()) &&
           writeFile(m_dataHome + QStringLiteral("/desktop-directories/") + directoryName,
                     directory.toUtf8()) &&
           writeFile(m_configHome + QStringLiteral("/menus/applications-merged/") + stem + u'-' + group +
                         QStringLiteral(".menu"),
                     menu.toUtf8());
}

bool DesktopGroupInterpreter::writeFile(const QString& path, const QByteArray& content) const {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return !replaceFile(path, content);
}

} // namespace zentrel
