#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zentrel {

// Whether the name is a regular file or a link to one; a folder, FIFO, device or dangling link is not.
bool isRegularFile(const QString& path);

// Gives a file its new content as a whole, through a temporary file beside it that takes the file's place
// only once every byte is written: a full disk or any other failed write leaves the previous file exactly
// as it was. A name that exists and is not a regular file (or a link to one) is never written through.
// Gives back the reason of a failure, in the system's words where the system gave one.
std::optional<QString> replaceFile(const QString& path, const QByteArray& content);

} // namespace zentrel
