#include "widgets/iconlibrary.h"

#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSet>

using namespace zentrel;

namespace {

QStringList trayPictureNames() {
    QStringList names{QStringLiteral("happy"), QStringLiteral("attenti"), QStringLiteral("1mainicon")};
    for (const char* prefix : {"emotio", "intel", "physiq"}) {
        for (int decile = 0; decile <= 10; ++decile)
            names << QString::fromLatin1(prefix) + QString::number(decile);
    }
    return names;
}

// The fill colour of a cycle's level pictures.
QRgb fillColour(const QString& prefix) {
    if (prefix == QStringLiteral("emotio"))
        return qRgb(255, 0, 0);
    if (prefix == QStringLiteral("intel"))
        return qRgb(255, 255, 0);
    return qRgb(0, 128, 0);
}

int pixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            count += argb.pixel(x, y) == colour;
    }
    return count;
}

} // namespace

class TestIconLibrary : public QObject {
    Q_OBJECT

  private slots:
    void everyPictureAtEverySize_data();
    void everyPictureAtEverySize();
    void elevenLevelsAtEverySize_data();
    void elevenLevelsAtEverySize();
    void iconCarriesEverySize();
    void sizeBetweenPicturesIsSharp_data();
    void sizeBetweenPicturesIsSharp();
    void thirtyTwoPixelPicturesAreTheOriginals();
};

void TestIconLibrary::everyPictureAtEverySize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    for (const QString& name : trayPictureNames()) {
        for (int size : IconLibrary::kSizes)
            QTest::addRow("%s %d", qPrintable(name), size) << name << size;
    }
}

void TestIconLibrary::everyPictureAtEverySize() {
    QFETCH(QString, name);
    QFETCH(int, size);
    const QImage image = IconLibrary::image(name.toUpper(), size);
    QCOMPARE(image.size(), QSize(size, size));
    // The 16 colours of the classic palette and transparency, nothing smoothed in between.
    static const QSet<QRgb> palette{
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect drawn;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = argb.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            QCOMPARE(qAlpha(pixel), 255);
            QVERIFY2(palette.contains(pixel),
                     qPrintable(
                         QStringLiteral("colour %1 at %2,%3").arg(pixel, 8, 16, QChar(u'0')).arg(x).arg(y)));
            drawn |= QRect(x, y, 1, 1);
        }
    }
    // Drawn across the picture, not a small 16-pixel picture in the corner of a large one.
    const int longer = std::max(drawn.width(), drawn.height());
    const int shorter = std::min(drawn.width(), drawn.height());
    QVERIFY2(longer > size * 3 / 4 && shorter > size / 2,
             qPrintable(QStringLiteral("drawn in %1 x %2").arg(drawn.width()).arg(drawn.height())));
}

void TestIconLibrary::elevenLevelsAtEverySize_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("size");
    for (const char* prefix : {"emotio", "intel", "physiq"}) {
        for (int size : IconLibrary::kSizes)
            QTest::addRow("%s %d", prefix, size) << QString::fromLatin1(prefix) << size;
    }
}

void TestIconLibrary::elevenLevelsAtEverySize() {
    QFETCH(QString, prefix);
    QFETCH(int, size);
    // Each step fills more of the symbol than the one below it, from none to all.
    int previous = -1;
    for (int decile = 0; decile <= 10; ++decile) {
        const int filled =
            pixelsOf(IconLibrary::image(prefix + QString::number(decile), size), fillColour(prefix));
        if (decile == 0)
            QCOMPARE(filled, 0);
        QVERIFY2(filled > previous,
                 qPrintable(QStringLiteral("step %1: %2 after %3").arg(decile).arg(filled).arg(previous)));
        previous = filled;
    }
}

void TestIconLibrary::iconCarriesEverySize() {
    const QIcon icon = IconLibrary::icon(QStringLiteral("Intel7"));
    QList<QSize> expected;
    for (int size : IconLibrary::kSizes)
        expected << QSize(size, size);
    QCOMPARE(icon.availableSizes(), expected);
    // A tray that asks for a size gets the picture drawn for it, not another one resampled.
    for (int size : IconLibrary::kSizes) {
        const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown,
                 IconLibrary::image(QStringLiteral("intel7"), size).convertToFormat(QImage::Format_ARGB32));
    }
}

void TestIconLibrary::sizeBetweenPicturesIsSharp_data() {
    QTest::addColumn<int>("logical");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("drawn");
    // A 22-pixel slot at 1.25 is 28 device pixels, one at 2 is 44: the largest picture that fits.
    QTest::newRow("22 at 1.25") << 22 << 1.25 << 24;
    QTest::newRow("22 at 2") << 22 << 2.0 << 32;
    QTest::newRow("32 at 1.25") << 32 << 1.25 << 32;
    QTest::newRow("32 at 2") << 32 << 2.0 << 64;
    QTest::newRow("12, smaller than all") << 12 << 1.0 << 16;
}

void TestIconLibrary::sizeBetweenPicturesIsSharp() {
    QFETCH(int, logical);
    QFETCH(qreal, scale);
    QFETCH(int, drawn);
    // As the tray paints its icon: into its own size on a surface of the screen's scale.
    const int device = qRound(logical * scale);
    QImage surface(device, device, QImage::Format_ARGB32);
    surface.setDevicePixelRatio(scale);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    IconLibrary::icon(QStringLiteral("physiq4")).paint(&painter, QRect(0, 0, logical, logical));
    painter.end();
    const QImage picture =
        IconLibrary::image(QStringLiteral("physiq4"), drawn).convertToFormat(QImage::Format_ARGB32);
    // Centred on whole device pixels; a picture larger than the slot loses its edges, nothing is scaled.
    const int offset = (device - drawn) / 2;
    const int side = std::min(drawn, device);
    QImage shown = surface.copy(std::max(0, offset), std::max(0, offset), side, side);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, picture.copy(std::max(0, -offset), std::max(0, -offset), side, side));
}

void TestIconLibrary::thirtyTwoPixelPicturesAreTheOriginals() {
    // The pictures every tray has shown so far, byte for byte: the other sizes are drawn beside them.
    QStringList names = trayPictureNames();
    names.sort();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& name : names) {
        QFile file(QStringLiteral(":/icons/%1.png").arg(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        hash.addData(file.readAll());
    }
    QCOMPARE(hash.result().toHex(), QByteArray("e955dfbf5f3908055db8e5fa5e5cb2e08a79e9cd"));
}

QTEST_MAIN(TestIconLibrary)
#include "tst_iconlibrary.moc"
