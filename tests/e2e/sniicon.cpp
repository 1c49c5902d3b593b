// Writes the picture that a StatusNotifierItem hands its host in IconPixmap, at one of its sizes, into a
// PNG file, so that iconmatch can tell which of the program's pictures it is.
//   sniicon SERVICE SIZE OUT.png
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: sniicon SERVICE SIZE OUT.png\n");
        return 2;
    }
    const int wanted = QByteArray(argv[2]).toInt();
    QDBusInterface properties(QString::fromLocal8Bit(argv[1]), QStringLiteral("/StatusNotifierItem"),
                              QStringLiteral("org.freedesktop.DBus.Properties"));
    const QDBusReply<QDBusVariant> reply = properties.call(
        QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("IconPixmap"));
    if (!reply.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(reply.error().message()));
        return 1;
    }
    const QDBusArgument pixmaps = reply.value().variant().value<QDBusArgument>();
    QImage image;
    QStringList sizes;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> bytes;
        pixmaps.endStructure();
        sizes << QStringLiteral("%1x%2").arg(width).arg(height);
        if (!image.isNull() || width != wanted || height != wanted || bytes.size() != width * height * 4)
            continue;
        // Each pixel is A, R, G, B in network byte order.
        image = QImage(width, height, QImage::Format_ARGB32);
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, p += 4)
                image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
        }
    }
    // The array is read to its end: one left open keeps its reader's buffers past the exit.
    pixmaps.endArray();
    if (image.isNull()) {
        std::fprintf(stderr, "no %dx%d picture among %s\n", wanted, wanted, qPrintable(sizes.join(u' ')));
        return 1;
    }
    return image.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
