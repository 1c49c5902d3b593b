/*
 * Reads and writes the one-line settings file and turns its bytes into a name and a date text. A
 * read passes from the existence check through openForReading and readSettingsLine to
 * splitSettingsLine; a write has the whole content built and checked before replaceFile is called.
 * Both hand over m_fileName as it is and ask locate for the full path beforehand, since that path
 * goes into the error messages. Failures leave as InOutError.
 */
#include "settings/settingsfile.h"

#include "settings/codepage.h"
#include "settings/filereplacement.h"
#include "settings/inouterror.h"

#include <QDir>
#include <QFile>

#include <filesystem>

namespace zentrel {

namespace {

constexpr char kEndOfFile = 26;

// Filling all three places in one arg call keeps a file name that holds "%3" as it is; chained
// calls would put the reason into it.
[[noreturn]] void raise(const QString& fileName, const QString& action, const QString& reason) {
    throw InOutError(QStringLiteral("Cannot %1 %2: %3").arg(action, fileName, reason).toStdString());
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The date text after the ";": 8 characters, or 10 when the year after the second '/' has four digits.
QString dateField(const QString& rest) {
    qsizetype begin = 0;
    while (begin < rest.size() && isBlank(rest.at(begin)))
        ++begin;
    const QString field = rest.mid(begin);
    const qsizetype firstSeparator = field.indexOf(u'/');
    // A missing second '/' gives -1 + 1 = 0 and a missing first one -1, so both fail the test
    // below. "24/12/1965" has its second '/' at 5 and its year at 6, the furthest start accepted;
    // with four digits, 6 + 4 = 10 characters are taken.
    const qsizetype yearStart = firstSeparator < 0 ? -1 : field.indexOf(u'/', firstSeparator + 1) + 1;
    if (yearStart > 0 && yearStart <= 6) {
        qsizetype digits = 0;
        while (yearStart + digits < field.size() && field.at(yearStart + digits) >= u'0' &&
               field.at(yearStart + digits) <= u'9')
            ++digits;
        if (digits == 4)
            return field.left(yearStart + 4);
    }
    return field.left(8);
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

QByteArray SettingsFile::readSettingsLine(QIODevice& device, const QString& filePath) {
    QByteArray line;
    char buffer[kLineWindow];
    // One read may give fewer bytes than asked for, so reading goes on until the window is full,
    // the device ends or a Ctrl-Z comes. Asking just for the remainder keeps the line within 30
    // bytes and the buffer from overflowing.
    while (line.size() < kLineWindow) {
        const qint64 n = device.read(buffer, kLineWindow - line.size());
        if (n < 0)
            raise(filePath, QStringLiteral("read"), device.errorString());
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
    // Without a ";" the index is -1, so the whole text is searched for the date and the name stays
    // empty. Trimming removes a line end caught in the 8 characters: "1/2/65\r\n" becomes
    // "1/2/65".
    texts.date = trimmed(dateField(text.mid(semicolon + 1)));
    return texts;
}

void SettingsFile::removeLeftoverSaves(FileStamp startedAt) const {
    removeStaleReplacements(m_fileName, startedAt);
}

bool SettingsFile::fileExists() const {
    return isRegularFile(m_fileName);
}

QString SettingsFile::locate(const QString& action) const {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (!error)
        return QDir(QString::fromStdU16String(folder.u16string())).filePath(m_fileName);
    if (error != std::errc::no_such_file_or_directory)
        raise(m_fileName, action, QString::fromStdString(error.message()));
    // The system still knows where a removed working folder was.
    std::error_code linkError;
    // If the link cannot be read, the text is empty, lacks the suffix that Linux adds for a
    // removed folder, and the message below falls back to the bare file name.
    const QString link = QString::fromStdU16String(
        std::filesystem::read_symlink(std::filesystem::path("/proc/self/cwd"), linkError).u16string());
    const QString deleted = QStringLiteral(" (deleted)");
    raise(link.endsWith(deleted) ? QDir(link.chopped(deleted.size())).filePath(m_fileName) : m_fileName,
          action, QStringLiteral("The working folder has been removed"));
}

std::optional<SettingsTexts> SettingsFile::ReadSettingsFile() {
    if (!fileExists())
        return std::nullopt;
    const QString path = locate(QStringLiteral("open"));
    QFile file;
    if (const std::optional<QString> failure = openForReading(m_fileName, file))
        raise(path, QStringLiteral("open"), *failure);
    // Kept undecoded for SettingsLine(); a failed read throws before the assignment and leaves the
    // earlier line in place.
    m_settingsLine = readSettingsLine(file, path);
    file.close();
    return splitSettingsLine(m_settingsLine);
}

QByteArray SettingsFile::settingsFileContent(const QString& name, const QString& date) {
    // Every check comes before the file is touched: a name the file cannot hold must not cost the
    // previous file.
    for (const QChar c : name) {
        if (c == u';')
            throw InOutError("A first name cannot hold \";\", which separates it from the birth date in "
                             "the settings file");
        // The next start stops reading at a Ctrl-Z and trims control characters away at the name's ends;
        // none of them has a place in a first name.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            throw InOutError(QStringLiteral("A first name cannot hold the control character U+%1, which "
                                            "the settings file cannot keep")
                                 .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'))
                                 .toStdString());
    }
    return codepage::encode(name + u';' + date) + "\r\n";
}

void SettingsFile::WriteSettingsFile(const QString& name, const QString& date) {
    // This line and the next may throw, so both stand before replaceFile.
    const QByteArray content = settingsFileContent(name, date);
    const QString path = locate(QStringLiteral("write"));
    if (const std::optional<QString> failure = replaceFile(m_fileName, content))
        raise(path, QStringLiteral("write"), *failure);
}

} // namespace zentrel
