#include "settings/filereplacement.h"

#include <QSaveFile>

#include <filesystem>

namespace zentrel {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

bool nameExists(const QString& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(nativePath(path), error));
}

} // namespace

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

} // namespace zentrel
