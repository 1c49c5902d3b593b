/*
 * Turns a name into a lower-cased PNG resource path and loads it; icons combine several sizes and
 * stay cached, pictures are read on each call.
 */
#include "platform/iconlibrary.h"

#include <QHash>
#include <QPixmap>

namespace zentrel {

QString IconLibrary::path(const QString& folder, const QString& name) {
    return QStringLiteral(":/%1/%2.png").arg(folder, name.toLower());
}

QImage IconLibrary::image(const QString& name, int size) {
    // Size 32 has no subfolder: "Happy" gives ":/icons/happy.png", at 48 ":/icons/48/happy.png".
    const QString folder = size == 32 ? QStringLiteral("icons") : QStringLiteral("icons/%1").arg(size);
    return QImage(path(folder, name));
}

QIcon IconLibrary::icon(const QString& name) {
    // Flashing asks for the same few icons every second: load each once.
    static QHash<QString, QIcon> loaded;
    const QString key = name.toLower();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        QIcon icon;
        // A size that fails to load adds nothing; if all fail, the empty icon is cached too.
        for (int size : kSizes)
            icon.addPixmap(QPixmap::fromImage(image(key, size)));
        it = loaded.insert(key, icon);
    }
    return *it;
}

QImage IconLibrary::picture(const QString& name) {
    return QImage(path(QStringLiteral("pictures"), name));
}

} // namespace zentrel
