#pragma once

#include <QString>
#include <QTemporaryDir>

// Makes a fresh temporary folder the working directory for the lifetime of the object.
class TempWorkingDir {
  public:
    TempWorkingDir();
    ~TempWorkingDir();
    TempWorkingDir(const TempWorkingDir&) = delete;
    TempWorkingDir& operator=(const TempWorkingDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Writes bytes to a file in the folder.
    void write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;

  private:
    QString m_previous;
    QTemporaryDir m_dir;
};
