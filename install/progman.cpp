#include "install/progman.h"

namespace zentrel {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// AddItem's parameters in its order: command line, name, icon path, icon index, x, y, default folder.
constexpr qsizetype kItemFields = 7;
constexpr qsizetype kDefaultFolderField = 6;

// A field that holds a comma, a blank or a parenthesis is put in double quotes, so that the split at
// commas and the host's reading keep it whole.
QString quotedField(const QString& field) {
    const bool quote =
        field.contains(u',') || field.contains(u' ') || field.contains(u'(') || field.contains(u')');
    return quote ? u'"' + field + u'"' : field;
}

} // namespace

TProgMan::TProgMan(GroupTransport& transport) : m_transport(transport) {}

QString TProgMan::itemText(const QString& commandLine, const QString& name, const QString& defaultFolder) {
    QString item = quotedField(commandLine) + u',' + name;
    if (!defaultFolder.isEmpty())
        item += QString(kDefaultFolderField - 1, u',') + quotedField(defaultFolder);
    return item;
}

QString TProgMan::windowsProgramFile(const QString& directory) {
    return directory.endsWith(u'\\') ? directory + QStringLiteral("zentrel.exe")
                                     : directory + QStringLiteral("\\zentrel.exe");
}

QStringList TProgMan::splitItem(const QString& item) {
    QStringList fields{QString()};
    bool quoted = false;
    for (QChar c : item) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u',' && !quoted && fields.size() < kItemFields) {
            fields.append(QString());
            continue;
        }
        fields.last().append(c);
    }
    while (fields.size() < kItemFields)
        fields.append(QString());
    return fields;
}

QString TProgMan::addItemCommand(const QString& item) {
    const QStringList fields = splitItem(item);
    QString command = QStringLiteral("[AddItem(") + fields[0];
    qsizetype last = kItemFields - 1;
    while (last > 2 && fields[last].isEmpty())
        --last;
    if (last == 2) {
        // Only a name and an icon path: each is left out with its comma when it is empty.
        if (!fields[1].isEmpty())
            command += u',' + fields[1];
        if (!fields[2].isEmpty())
            command += u',' + fields[2];
    } else {
        // A later parameter counts by its place, so the empty ones before it keep theirs.
        for (qsizetype field = 1; field <= last; ++field)
            command += u',' + fields[field];
    }
    return command + QStringLiteral(")]");
}

void TProgMan::InstallGroup() {
    const bool connected = m_transport.open();
    const auto send = [&](const QString& command) {
        return connected && m_transport.execute(command + kLineEnd);
    };

    if (!send(QStringLiteral("[CreateGroup(%1)]").arg(programGroup)) && OnGroupError)
        OnGroupError();
    send(QStringLiteral("[ShowGroup(%1,%2)]").arg(programGroup).arg(static_cast<int>(ShowGroup)));
    for (const QString& item : programItems) {
        if (!send(addItemCommand(item)) && OnItemError)
            OnItemError();
    }
    if (connected)
        m_transport.close();
}

} // namespace zentrel
