#include "settings/settingsfile.h"

#include "settings/codepage.h"
#include "settings/inouterror.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>

namespace zentrel {

namespace {

constexpr char kEndOfFile = 26;

[[noreturn]] void raise(const QString& fileName, const QString& action, const QString& reason) {
    throw InOutError(QStringLiteral("Cannot %1 %2: %3").arg(action, fileName, reason).toStdString());
}

bool isRegularFile(const QString& fileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(fileName.toStdU16String()), error);
}

} // namespace

SettingsFile::SettingsFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString SettingsFile::trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QByteArray SettingsFile::readSettingsLine(QIODevice& device) {
    QByteArray line;
    char buffer[kLineWindow];
    while (line.size() < kLineWindow) {
        const qint64 n = device.read(buffer, kLineWindow - line.size());
        if (n < 0)
            raise(QStringLiteral("the settings file"), QStringLiteral("read"), device.errorString());
        if (n == 0)
            break;
        const qsizetype got = static_cast<qsizetype>(n);
        const auto stop = std::find(buffer, buffer + got, kEndOfFile);
        line.append(buffer, stop - buffer);
        if (stop != buffer + got)
            break;
    }
    return line;
}

SettingsTexts SettingsFile::splitSettingsLine(const QByteArray& line) {
    const QString text = codepage::decode(line);
    const qsizetype semicolon = text.indexOf(u';');
    SettingsTexts texts;
    if (semicolon > 0)
        texts.name = trimmed(text.left(semicolon));
    texts.date = trimmed(text.mid(semicolon + 1, 8));
    return texts;
}

bool SettingsFile::fileExists() const {
    return isRegularFile(m_fileName);
}

std::optional<SettingsTexts> SettingsFile::ReadSettingsFile() {
    if (!fileExists())
        return std::nullopt;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        raise(m_fileName, QStringLiteral("open"), file.errorString());
    m_settingsLine = readSettingsLine(file);
    file.close();
    return splitSettingsLine(m_settingsLine);
}

void SettingsFile::WriteSettingsFile(const QString& name, const QString& date) {
    // Encoding first: a name the code page cannot hold must not cost the previous file.
    const QByteArray content = codepage::encode(name + u';' + date) + "\r\n";
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        raise(m_fileName, QStringLiteral("write"), file.errorString());
    if (file.write(content) != content.size())
        raise(m_fileName, QStringLiteral("write"), file.errorString());
    if (!file.commit())
        raise(m_fileName, QStringLiteral("write"), file.errorString());
}

} // namespace zentrel
