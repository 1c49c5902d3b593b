#include "install/progman.h"

namespace zentrel {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

TProgMan::TProgMan(GroupTransport& transport) : m_transport(transport) {}

QString TProgMan::itemText(const QString& commandLine, const QString& name) {
    const bool quote = commandLine.contains(u',') || commandLine.contains(u' ') ||
                       commandLine.contains(u'(') || commandLine.contains(u')');
    return (quote ? u'"' + commandLine + u'"' : commandLine) + u',' + name;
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
        if (c == u',' && !quoted && fields.size() < 3) {
            fields.append(QString());
            continue;
        }
        fields.last().append(c);
    }
    while (fields.size() < 3)
        fields.append(QString());
    return fields;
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
        const QStringList fields = splitItem(item);
        QString command = QStringLiteral("[AddItem(") + fields[0];
        if (!fields[1].isEmpty())
            command += u',' + fields[1];
        if (!fields[2].isEmpty())
            command += u',' + fields[2];
        command += QStringLiteral(")]");
        if (!send(command) && OnItemError)
            OnItemError();
    }
    if (connected)
        m_transport.close();
}

} // namespace zentrel
