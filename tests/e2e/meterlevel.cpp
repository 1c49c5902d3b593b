// Reads the three levels that the "Your Power" page of a captured main window shows: the page is found
// by its blue greeting line, and each meter is compared with the meter drawn at every level from 0 to
// 100; the closest level is printed, one a line, with its distance.
//   meterlevel CAPTURE.png
#include "widgets/neatometer.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <limits>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QImage capture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    QPoint greeting(-1, -1);
    for (int y = 0; y < capture.height() && greeting.y() < 0; ++y)
        for (int x = 0; x < capture.width() && greeting.y() < 0; ++x)
            if (capture.pixel(x, y) == qRgb(0, 0, 255))
                greeting = QPoint(x, y);
    if (greeting.y() < 0) {
        std::fprintf(stderr, "no greeting line in the capture\n");
        return 1;
    }
    const QPoint page = greeting - QPoint(2, 6);
    const int lefts[3] = {28, 134, 238};
    const QColor bars[3] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0)};
    for (int i = 0; i < 3; ++i) {
        const QImage shown = capture.copy(QRect(page + QPoint(lefts[i], 52), QSize(75, 157)));
        int best = -1;
        double bestDistance = std::numeric_limits<double>::max();
        for (int level = 0; level <= 100; ++level) {
            zentrel::TNeatoMeter meter;
            meter.resize(75, 157);
            meter.setBarColor(bars[i]);
            meter.setCompleted(level);
            const QImage drawn = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
            double distance = 0;
            for (int y = 0; y < 157; ++y)
                for (int x = 0; x < 75; ++x) {
                    const QRgb a = shown.pixel(x, y);
                    const QRgb b = drawn.pixel(x, y);
                    distance += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                std::abs(qBlue(a) - qBlue(b));
                }
            distance /= 75.0 * 157.0;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = level;
            }
        }
        std::printf("%d %.2f\n", best, bestDistance);
    }
    return 0;
}
