#include "settings/filereplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>

#include <chrono>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace zentrel {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

#ifdef _WIN32
bool nameExists(const QString& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(nativePath(path), error));
}
#endif

// The six letters the replacement's temporary file puts after the name and a ".". They are drawn from
// both cases, and a word of one case ("zentrel.ini.backup", "zentrel.ini.BACKUP") is a user's own file:
// names of one case are left alone, at the cost of one leftover in 32 staying behind.
bool isReplacementOf(const QString& candidate, const QString& name) {
    constexpr qsizetype kLetters = 6;
    if (candidate.size() != name.size() + 1 + kLetters || !candidate.startsWith(name + u'.'))
        return false;
    bool lower = false;
    bool upper = false;
    for (const QChar c : candidate.right(kLetters)) {
        lower = lower || (c >= u'a' && c <= u'z');
        upper = upper || (c >= u'A' && c <= u'Z');
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return lower && upper;
}

#ifndef _WIN32

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user ID %1").arg(uid);
}

// Where a name leads once the links on the way are followed, as lstat saw it last.
struct Destination {
    QByteArray path;
    bool exists = false;
    bool throughLink = false;
    struct stat status {};
};

// Follows the name's symbolic links as long as this user owns them. A link of anyone else's stops the
// walk with the reason, which names the link and its owner: the system would follow it (a sticky folder
// that its owner's link lies in does not protect it), and the file it leads to is not this user's choice.
std::optional<QString> follow(const QString& name, Destination& destination) {
    constexpr int kMostLinks = 40;
    QByteArray path = QFile::encodeName(name);
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (lstat(path.constData(), &status) != 0) {
            if (errno != ENOENT)
                return systemReason(errno);
            destination = Destination{path, false, links > 0, {}};
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) {
            destination = Destination{path, true, links > 0, status};
            return std::nullopt;
        }
        if (status.st_uid != geteuid())
            return QStringLiteral("%1 is a symbolic link owned by another user (%2), which Zentrel neither "
                                  "reads nor writes through")
                .arg(QFileInfo(QFile::decodeName(path)).absoluteFilePath(), userName(status.st_uid));
        char buffer[4096];
        const ssize_t length = readlink(path.constData(), buffer, sizeof buffer);
        if (length < 0)
            return systemReason(errno);
        if (static_cast<size_t>(length) == sizeof buffer)
            return systemReason(ENAMETOOLONG);
        QByteArray target(buffer, length);
        const qsizetype slash = path.lastIndexOf('/');
        if (!target.startsWith('/') && slash >= 0)
            target.prepend(path.left(slash + 1));
        path = target;
    }
    return systemReason(ELOOP);
}

// The name and "." and six letters of both cases, as removeStaleReplacements knows them.
QByteArray replacementName(const QByteArray& path) {
    QByteArray letters;
    do {
        letters.clear();
        for (int i = 0; i < 6; ++i) {
            const int n = static_cast<int>(QRandomGenerator::global()->bounded(52));
            letters += static_cast<char>(n < 26 ? 'a' + n : 'A' + n - 26);
        }
    } while (letters == letters.toLower() || letters == letters.toUpper());
    return path + '.' + letters;
}

// Writes the content into a new file in the destination's folder and renames it over the destination.
// The rename takes the name whatever stands there by then: a link put in its place meanwhile is replaced,
// never followed. Where the system can, the new file has no name until it is complete, so that a program
// killed while it writes leaves nothing behind.
std::optional<QString> replaceAt(const Destination& destination, const QByteArray& content) {
    const QByteArray& path = destination.path;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    QByteArray named;
    int fd = -1;
#ifdef O_TMPFILE
    fd = open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    const bool unnamed = fd >= 0;
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return systemReason(errno);
#else
    const bool unnamed = false;
#endif
    while (fd < 0) {
        named = replacementName(path);
        fd = open(named.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return systemReason(errno);
    }
    const auto fail = [&](int error) {
        close(fd);
        if (!named.isEmpty())
            unlink(named.constData());
        return systemReason(error);
    };
    // The replacement keeps the permissions of the file it replaces, as a save in place would.
    if (destination.exists && fchmod(fd, destination.status.st_mode & 07777) != 0)
        return fail(errno);
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n =
            write(fd, content.constData() + written, static_cast<size_t>(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A short write carries no reason; the next one fails with it.
        if (n < 0)
            return fail(errno);
        written += n;
    }
    if (fsync(fd) != 0)
        return fail(errno);
    if (unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        int linked = 0;
        do {
            named = replacementName(path);
            linked = linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW);
        } while (linked != 0 && errno == EEXIST);
        if (linked != 0) {
            const int error = errno;
            named.clear();
            return fail(error);
        }
    }
    if (rename(named.constData(), path.constData()) != 0)
        return fail(errno);
    close(fd);
    return std::nullopt;
}

#endif

#ifdef _WIN32

FileStamp stampOf(std::filesystem::file_time_type time) {
    const auto since = time.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    return {seconds.count(), std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count()};
}

#endif

} // namespace

#ifdef _WIN32

FileStamp fileStampNow() {
    // A new file is stamped by the same clock, at the same steps, as a file that changes; the system's
    // time may run finer, and a file changed just after it could then seem older.
    QTemporaryFile probe;
    if (probe.open()) {
        probe.close();
        std::error_code error;
        const auto time = std::filesystem::last_write_time(nativePath(probe.fileName()), error);
        if (!error)
            return stampOf(time);
    }
    return stampOf(std::filesystem::file_time_type::clock::now());
}

std::optional<FileStamp> changeStamp(const QString& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(nativePath(path), error)))
        return std::nullopt;
    const auto time = std::filesystem::last_write_time(nativePath(path), error);
    if (error)
        return std::nullopt;
    return stampOf(time);
}

#else

FileStamp fileStampNow() {
    // A new pipe is stamped by the same clock, at the same coarse steps, as a file that changes; the time
    // of day may be finer, and a file changed just after it could then seem older.
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    struct stat status {};
    const bool stamped = fstat(ends[0], &status) == 0;
    close(ends[0]);
    close(ends[1]);
    if (!stamped)
        return {};
    return {status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

std::optional<FileStamp> changeStamp(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid())
        return std::nullopt;
    // The change time, not the modification time: giving the file its name counts, and no one can set it
    // back.
    return FileStamp{status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

#endif

bool isRegularFile(const QString& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(nativePath(path), error);
}

#ifdef _WIN32

std::optional<QString> openForReading(const QString& path, QFile& file) {
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> replaceFile(const QString& path, const QByteArray& content) {
    if (nameExists(path) && !isRegularFile(path))
        return QStringLiteral("Not a regular file");
    QSaveFile file(path);
    // Unbuffered, so that each write reaches the system at once and its failure is seen here: a buffered
    // write fails only when the buffer is flushed at commit, which still puts the short file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    const auto cancel = [&file] {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    };
    qint64 written = 0;
    while (written < content.size()) {
        // A short write carries no reason; the next one fails with it.
        const qint64 n = file.write(content.constData() + written, content.size() - written);
        if (n <= 0)
            return cancel();
        written += n;
    }
    if (!file.flush())
        return cancel();
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

#else

std::optional<QString> openForReading(const QString& path, QFile& file) {
    Destination destination;
    if (const std::optional<QString> refusal = follow(path, destination))
        return refusal;
    if (!destination.exists)
        return systemReason(ENOENT);
    if (!S_ISREG(destination.status.st_mode))
        return QStringLiteral("Not a regular file");
    // The file opened must be the one looked at: no link may have taken its name since (O_NOFOLLOW), nor
    // another file, nor a FIFO, whose opening would wait for a writer (O_NONBLOCK).
    const int fd = open(destination.path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || opened.st_dev != destination.status.st_dev ||
        opened.st_ino != destination.status.st_ino) {
        close(fd);
        return QStringLiteral("The file was replaced while it was being opened");
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return file.errorString();
    }
    return std::nullopt;
}

// Not through QSaveFile, which follows a link it finds at the name when it opens: a link that takes the
// name between the look and that moment would be written through.
std::optional<QString> replaceFile(const QString& path, const QByteArray& content) {
    Destination destination;
    if (const std::optional<QString> refusal = follow(path, destination))
        return refusal;
    // Writing through a link to a device or a FIFO would replace the device node itself.
    if (destination.exists ? !S_ISREG(destination.status.st_mode) : destination.throughLink)
        return QStringLiteral("Not a regular file");
    return replaceAt(destination, content);
}

#endif

void removeStaleReplacements(const QString& path, FileStamp before) {
    const std::filesystem::path native = nativePath(path);
    const std::filesystem::path folder = native.has_parent_path() ? native.parent_path() : ".";
    const QString name = QString::fromStdU16String(native.filename().u16string());
    // A folder that cannot be read or a file that cannot be removed is left as it is: the program runs
    // as well with a leftover beside its settings.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const QString candidate = QString::fromStdU16String(entry->path().filename().u16string());
        if (!isReplacementOf(candidate, name))
            continue;
        const std::optional<FileStamp> changed =
            changeStamp(QString::fromStdU16String(entry->path().u16string()));
        std::error_code ignored;
        if (changed && *changed < before)
            std::filesystem::remove(entry->path(), ignored);
    }
}

} // namespace zentrel
