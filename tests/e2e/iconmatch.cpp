// Tells which of the program's icon pictures a captured tray icon window shows: each candidate is
// painted into a window of the same size over the captured background, the way the tray icon paints
// its picture, and the closest one is printed with its distance and the runner-up's.
//   iconmatch CAPTURE.png NAME...
#include "widgets/iconlibrary.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <limits>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: iconmatch CAPTURE.png NAME...\n");
        return 2;
    }
    const QImage capture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (capture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QColor background = capture.pixelColor(0, 0);
    QString best;
    double bestDistance = std::numeric_limits<double>::max();
    double secondDistance = bestDistance;
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        QImage candidate(capture.size(), QImage::Format_RGB32);
        candidate.fill(background);
        QPainter painter(&candidate);
        zentrel::IconLibrary::icon(name).paint(&painter, candidate.rect());
        painter.end();
        double distance = 0;
        for (int y = 0; y < capture.height(); ++y) {
            for (int x = 0; x < capture.width(); ++x) {
                const QRgb a = capture.pixel(x, y);
                const QRgb b = candidate.pixel(x, y);
                distance += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                            std::abs(qBlue(a) - qBlue(b));
            }
        }
        distance /= capture.width() * capture.height();
        if (distance < bestDistance) {
            secondDistance = bestDistance;
            bestDistance = distance;
            best = name;
        } else if (distance < secondDistance) {
            secondDistance = distance;
        }
    }
    std::printf("%s %.2f %.2f\n", qPrintable(best), bestDistance, secondDistance);
    return 0;
}
