#include "install/desktopgroups.h"

#include "settings/filereplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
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

// The installed entry's main group as its lines stand (their values escaped already, localised variants
// included), less the keys that each written entry sets for itself; and the installed icon.
struct InstalledKeys {
    QString lines;
    QString icon;
};

InstalledKeys installedKeys(const QByteArray& entry) {
    static const QStringList own{QStringLiteral("Type"),    QStringLiteral("Name"), QStringLiteral("Exec"),
                                 QStringLiteral("TryExec"), QStringLiteral("Path"), QStringLiteral("Icon"),
                                 QStringLiteral("Terminal")};
    InstalledKeys keys;
    bool inMainGroup = false;
    for (const QString& line : QString::fromUtf8(entry).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'['))
            inMainGroup = trimmed == QStringLiteral("[Desktop Entry]");
        const qsizetype eq = trimmed.indexOf(u'=');
        if (!inMainGroup || trimmed.startsWith(u'#') || eq <= 0)
            continue;
        const QString key = trimmed.left(eq).trimmed();
        if (key == QStringLiteral("Icon"))
            keys.icon = trimmed.mid(eq + 1).trimmed();
        if (!own.contains(key.section(u'[', 0, 0)))
            keys.lines += trimmed + u'\n';
    }
    return keys;
}

// Called only once the entries under the program's ID are in place, so that a failed write keeps the old.
void removeFormerEntries(const QStringList& paths) {
    for (const QString& path : paths)
        QFile::remove(path);
}

// A string value as the Desktop Entry rules give it back: \s, \t, \n, \r and \\ stand for what they escape.
QString unescapedValue(const QByteArray& value) {
    const QString text = QString::fromUtf8(value);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        out += next == u's'   ? QChar(u' ')
               : next == u't' ? QChar(u'\t')
               : next == u'n' ? QChar(u'\n')
               : next == u'r' ? QChar(u'\r')
                              : next;
    }
    return out;
}

// The keys of an entry's main group, as they stand (unescaped).
QMap<QByteArray, QString> mainGroupOf(const QString& path) {
    QFile file(path);
    QMap<QByteArray, QString> keys;
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inMainGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        const qsizetype eq = line.indexOf('=');
        if (inMainGroup && eq > 0 && !line.startsWith('#'))
            keys.insert(line.left(eq).trimmed(), unescapedValue(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

// The user's own off switch in an autostart entry that is there already, as its lines to keep.
QStringList offSwitchOf(const QString& path) {
    const QMap<QByteArray, QString> keys = mainGroupOf(path);
    QStringList kept;
    const QString hidden = keys.value("Hidden");
    if (hidden == QLatin1String("true") || hidden == QLatin1String("1"))
        kept += QStringLiteral("Hidden=true\n");
    const QString enabled = keys.value("X-GNOME-Autostart-enabled");
    if (enabled == QLatin1String("false") || enabled == QLatin1String("0"))
        kept += QStringLiteral("X-GNOME-Autostart-enabled=false\n");
    return kept;
}

// The program an Exec line starts: its first argument, quoted or not, as execArgument writes it.
QString execProgram(const QString& exec) {
    QString program;
    if (exec.startsWith(u'"')) {
        for (qsizetype i = 1; i < exec.size() && exec.at(i) != u'"'; ++i) {
            if (exec.at(i) == u'\\' && i + 1 < exec.size())
                ++i;
            program += exec.at(i);
        }
    } else {
        program = exec.section(u' ', 0, 0);
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

bool isSameProgram(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return QFileInfo(a).isAbsolute() && !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

QString fileStem(const QString& name) {
    QString stem = name.toLower();
    stem.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return stem;
}

} // namespace

DesktopGroupInterpreter::DesktopGroupInterpreter(QString workingDirectory, QString configHome,
                                                 QString dataHome, DesktopIdentity identity)
    : m_workingDirectory(std::move(workingDirectory)), m_configHome(std::move(configHome)),
      m_dataHome(std::move(dataHome)), m_identity(std::move(identity)) {}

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
    const InstalledKeys installed = installedKeys(m_identity.installedEntry);
    const QString name = fields[1].isEmpty() ? QFileInfo(program).fileName() : fields[1];
    const std::optional<QString> exec = execArgument(program);
    const std::optional<QString> tryExec = stringValue(program);
    const std::optional<QString> path = stringValue(m_workingDirectory);
    const std::optional<QString> title = stringValue(name);
    const std::optional<QString> icon =
        fields[2].isEmpty() ? std::optional(installed.icon) : stringValue(unquoted(fields[2]));
    if (!exec || !tryExec || !path || !title || !icon)
        return false;
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n").arg(*title) +
                    installed.lines +
                    QStringLiteral("Exec=%1\nTryExec=%2\nPath=%3\n").arg(*exec, *tryExec, *path);
    if (!icon->isEmpty())
        entry += QStringLiteral("Icon=%1\n").arg(*icon);
    entry += QStringLiteral("Terminal=false\n");
    const QString& id = m_identity.id;
    if (m_group == kStartup) {
        // Sessions that know these start the program once their panel is up, so that the icons have a
        // tray to go to at once.
        entry +=
            QStringLiteral("X-KDE-autostart-after=panel\nX-LXQt-Need-Tray=true\nX-GNOME-Autostart-Delay=3\n");
        entry += offSwitch();
        if (!writeFile(autostartPath(id), entry.toUtf8()))
            return false;
        QStringList former;
        for (const QString& formerId : m_identity.formerIds)
            former += autostartPath(formerId);
        removeFormerEntries(former);
        return true;
    }

    // A submenu of the group's name: the entry, a .directory file for the submenu and a merged menu file.
    const QString group = fileStem(m_group);
    const std::optional<QString> groupTitle = stringValue(m_group);
    if (!groupTitle)
        return false;
    const auto directoryName = [&group](const QString& entryId) {
        return entryId + u'-' + group + QStringLiteral(".directory");
    };
    const auto directoryPath = [this, &directoryName](const QString& entryId) {
        return m_dataHome + QStringLiteral("/desktop-directories/") + directoryName(entryId);
    };
    const auto menuPath = [this, &group](const QString& entryId) {
        return m_configHome + QStringLiteral("/menus/applications-merged/") + entryId + u'-' + group +
               QStringLiteral(".menu");
    };
    QString directory = QStringLiteral("[Desktop Entry]\nType=Directory\nName=%1\n").arg(*groupTitle);
    if (!icon->isEmpty())
        directory += QStringLiteral("Icon=%1\n").arg(*icon);
    const QString xmlGroup = m_group.toHtmlEscaped();
    const QString menu =
        QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>%1</Name>\n"
                       "    <Directory>%2</Directory>\n    <Include>\n      <Filename>%3</Filename>\n"
                       "    </Include>\n  </Menu>\n</Menu>\n")
            .arg(xmlGroup, directoryName(id), id + QStringLiteral(".desktop"));
    // The entry has the desktop-file ID of the installed menu entry: the user's own entry, which starts
    // the program in its settings folder, then takes that entry's place in every menu and list instead
    // of showing the program a second time beside it.
    if (!writeFile(menuEntryPath(id), entry.toUtf8()) || !writeFile(directoryPath(id), directory.toUtf8()) ||
        !writeFile(menuPath(id), menu.toUtf8()))
        return false;
    QStringList former;
    for (const QString& formerId : m_identity.formerIds)
        former << menuEntryPath(formerId) << directoryPath(formerId) << menuPath(formerId);
    removeFormerEntries(former);
    return true;
}

QString DesktopGroupInterpreter::autostartPath(const QString& id) const {
    return m_configHome + QStringLiteral("/autostart/") + id + QStringLiteral(".desktop");
}

QString DesktopGroupInterpreter::menuEntryPath(const QString& id) const {
    return m_dataHome + QStringLiteral("/applications/") + id + QStringLiteral(".desktop");
}

QString DesktopGroupInterpreter::groupEntryPath(const QString& group, const QString& id) const {
    return group == kStartup ? autostartPath(id) : menuEntryPath(id);
}

std::optional<QString> DesktopGroupInterpreter::formerItemFolder(const QString& group,
                                                                 const QString& programFile) const {
    for (const QString& formerId : m_identity.formerIds) {
        const QMap<QByteArray, QString> former = mainGroupOf(groupEntryPath(group, formerId));
        if (!isSameProgram(execProgram(former.value("Exec")), programFile))
            continue;
        const QMap<QByteArray, QString> current = mainGroupOf(groupEntryPath(group, m_identity.id));
        const QString folder = current.value("Path", former.value("Path"));
        if (!folder.isEmpty())
            return folder;
    }
    return std::nullopt;
}

// The off switch of the entry being replaced, or of one an older version wrote under a former ID.
QString DesktopGroupInterpreter::offSwitch() const {
    QStringList kept = offSwitchOf(autostartPath(m_identity.id));
    for (const QString& formerId : m_identity.formerIds)
        kept += offSwitchOf(autostartPath(formerId));
    kept.removeDuplicates();
    return kept.join(QString());
}

bool DesktopGroupInterpreter::writeFile(const QString& path, const QByteArray& content) const {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return !replaceFile(path, content);
}

} // namespace zentrel
