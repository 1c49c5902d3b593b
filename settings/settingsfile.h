#pragma once

#include "settings/filereplacement.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace zentrel {

// The name and the birth-date text as the settings file gives them back.
struct SettingsTexts {
    QString name;
    QString date;
};

// zentrel.ini: one line "name;date" and a line end, in the working directory at the moment of each access.
// Every failed operation throws InOutError with the file's full path and the system's reason.
class SettingsFile {
  public:
    static constexpr int kLineWindow = 30;

    explicit SettingsFile(QString fileName = QStringLiteral("zentrel.ini"));

    // Whether a regular file of that name is there; a folder, FIFO or device counts as none.
    bool fileExists() const;

    // Nothing when no regular file of that name exists: the first-run case.
    std::optional<SettingsTexts> ReadSettingsFile();

    // Replaces the file as a whole: a failed write leaves the previous file exactly as it was.
    void WriteSettingsFile(const QString& name, const QString& date);

    // The bytes WriteSettingsFile writes. A name that the next start would not read back as it is, one
    // that holds ";" (the rest would be read as the birth date) or a control character (U+0000 to U+001F,
    // U+007F), or a character outside the code page, throws InOutError naming the character.
    static QByteArray settingsFileContent(const QString& name, const QString& date);

    // The temporary files of saves that never ended, left before the program started: a save in progress
    // in another instance is not touched.
    void removeLeftoverSaves(FileStamp startedAt) const;

    // The first 30 characters of the file as the start-up read them.
    const QByteArray& SettingsLine() const { return m_settingsLine; }

    // Up to the first 30 characters of a device, ending early at a Ctrl-Z; throws InOutError naming the file.
    static QByteArray readSettingsLine(QIODevice& device,
                                       const QString& filePath = QStringLiteral("zentrel.ini"));
    // The name before the first ";" and the date after it. The date is the 8 characters the program writes;
    // blanks before it and a year of four digits, as a hand-edited file may have them, read as they say.
    static SettingsTexts splitSettingsLine(const QByteArray& line);

    // Every character of code 32 or below removed from both ends.
    static QString trimmed(const QString& text);

  private:
    // The full path in the working folder as it is now; throws InOutError once that folder is removed.
    QString locate(const QString& action) const;

    QString m_fileName;
    QByteArray m_settingsLine;
};

} // namespace zentrel
