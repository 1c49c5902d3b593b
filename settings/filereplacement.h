#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace zentrel {

// A moment as the system stamps the files it changes. It comes from the clock that stamps them, not from
// the one the program reads the time of day from, which a user or a test may set apart.
struct FileStamp {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend auto operator<=>(const FileStamp&, const FileStamp&) = default;
};

// Now, as a file changed from now on will be stamped at the earliest.
FileStamp fileStampNow();

// When a file of this user's (not a link) was last changed, its name included; nothing if there is none.
std::optional<FileStamp> changeStamp(const QString& path);

// Whether the name is a regular file or a link to one; a folder, FIFO, device or dangling link is not.
bool isRegularFile(const QString& path);

// Opens a regular file (or a link to one) for reading. A symbolic link that another user owns is neither
// followed nor opened: in a folder that others may write to, it could lead anywhere among this user's
// files. Gives back the reason of a failure, in the system's words where the system gave one.
std::optional<QString> openForReading(const QString& path, QFile& file);

// Gives a file its new content as a whole, through a temporary file beside it that takes the file's place
// only once every byte is written: a full disk or any other failed write leaves the previous file exactly
// as it was. A name that exists and is not a regular file (or a link to one) is never written through,
// nor is a symbolic link that another user owns. A link of this user's is followed, and the file it leads
// to is replaced.
// Gives back the reason of a failure, in the system's words where the system gave one.
std::optional<QString> replaceFile(const QString& path, const QByteArray& content);

// A program ended during replaceFile (killed, or the power gone) can leave its temporary file behind:
// the name and "." and six letters. Removes those of this user last changed before `before`; one changed
// since then belongs to a replacement still in progress and is left alone, as is every other name.
void removeStaleReplacements(const QString& path, FileStamp before);

} // namespace zentrel
