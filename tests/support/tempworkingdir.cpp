/*
 * Switches the process's working directory to the temporary folder and back, and reads and writes
 * fixtures there.
 */
#include "tempworkingdir.h"

#include <QDir>
#include <QFile>

TempWorkingDir::TempWorkingDir() : m_previous(QDir::currentPath()) {
    QDir::setCurrent(m_dir.path());
}

TempWorkingDir::~TempWorkingDir() {
    // Runs before the members are destroyed, so the folder is no longer the current one when m_dir
    // removes it.
    QDir::setCurrent(m_previous);
}

void TempWorkingDir::write(const QString& name, const QByteArray& content) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(name));
}

QByteArray TempWorkingDir::read(const QString& name) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
