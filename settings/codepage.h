#pragma once

#include <QByteArray>
#include <QString>

namespace zentrel {

// The settings file holds single-byte text: the ANSI code page on Windows, Windows-1252 elsewhere.
namespace codepage {

QString decode(const QByteArray& bytes);

// Throws InOutError naming the first character that has no place in the code page.
QByteArray encode(const QString& text);

} // namespace codepage

} // namespace zentrel
