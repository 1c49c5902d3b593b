#pragma once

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
// Every failed operation throws InOutError with the system's reason.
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

    // The first 30 characters of the file as the start-up read them.
    const QByteArray& SettingsLine() const { return m_settingsLine; }

    // Up to the first 30 characters of a device, ending early at a Ctrl-Z.
    static QByteArray readSettingsLine(QIODevice& device);
    static SettingsTexts splitSettingsLine(const QByteArray& line);

    // Every character of code 32 or below removed from both ends.
    static QString trimmed(const QString& text);

  private:
    QString m_fileName;
    QByteArray m_settingsLine;
};

} // namespace zentrel
