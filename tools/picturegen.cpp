// Draws the program's pictures into a resources folder: the tray icons, the program icon, the pictures
// of the windows and the icon theme.
#include "picturegen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace picturegen {

namespace {

QString g_iconDir;
QString g_pictureDir;
QString g_themeDir;

QList<QRgb> palette16() {
    return {vga::black, vga::maroon,  vga::green, vga::olive, vga::navy,        vga::purple,
            vga::teal,  vga::silver,  vga::gray,  vga::red,   vga::lime,        vga::yellow,
            vga::blue,  vga::fuchsia, vga::aqua,  vga::white, qRgba(0, 0, 0, 0)};
}

[[noreturn]] void cannotWrite(const QString& path) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
}

void write(const QImage& image, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!image.save(path))
        cannotWrite(path);
}

QImage in16Colours(const QImage& argb) {
    return argb.convertToFormat(QImage::Format_Indexed8, palette16(), Qt::ThresholdDither);
}

QString madeFolder(const QString& resources, const QString& name) {
    const QString folder = QDir(resources).filePath(name);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

void setResourceFolder(const QString& folder) {
    g_iconDir = madeFolder(folder, QStringLiteral("icons"));
    g_pictureDir = madeFolder(folder, QStringLiteral("pictures"));
    g_themeDir = madeFolder(folder, QStringLiteral("theme"));
}

QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage canvas(const Grid& grid) {
    return canvas(grid.size, grid.size);
}

// The 32-pixel pictures where the program has always had them, the other sizes in a folder of their size.
void save(const QImage& argb, const QString& name) {
    QString folder = g_iconDir;
    if (argb.width() != 32) {
        folder = QDir(g_iconDir).filePath(QString::number(argb.width()));
        QDir().mkpath(folder);
    }
    write(in16Colours(argb), folder, name);
}

void savePicture(const QImage& argb, const QString& name) {
    write(in16Colours(argb), g_pictureDir, name);
}

void save256(const QImage& rgb, const QString& name) {
    write(rgb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither), g_pictureDir, name);
}

void saveThemePicture(const QImage& argb, const QString& name) {
    write(argb, g_themeDir, name);
}

void saveThemeFile(const QByteArray& data, const QString& fileName) {
    QFile file(QDir(g_themeDir).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) < 0)
        cannotWrite(file.fileName());
}

} // namespace picturegen

int main(int argc, char* argv[]) {
    using namespace picturegen;
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrel_picturegen RESOURCES-FOLDER\n");
        return 2;
    }
    setResourceFolder(QString::fromLocal8Bit(argv[1]));
    // The sizes a panel asks for: each is drawn on its own pixel grid rather than scaled.
    for (int size : {16, 22, 24, 32, 48, 64}) {
        const Grid grid{size};
        trayIcons(grid);
        mainIcon(grid);
    }
    creatures();
    bulbGlyphs();
    themeIcons();
    svgIcon();
    backgrounds();
    emblems();
    glyphs();
    return 0;
}
