#include "settings/filereplacement.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <chrono>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zentrel {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

bool nameExists(const QString& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(nativePath(path), error));
}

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

std::optional<QString> replaceFile(const QString& path, const QByteArray& content) {
    // Writing through a link to a device or a FIFO would replace the device node itself.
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
