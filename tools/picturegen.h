// What the picture generator's drawings share: the 16 colours of the classic palette, the pixel grid of
// the tray sizes, the blank canvases and where each kind of picture is saved, and the shapes that appear
// in more than one picture.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace picturegen {

namespace vga {
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb maroon = qRgb(128, 0, 0);
constexpr QRgb green = qRgb(0, 128, 0);
constexpr QRgb olive = qRgb(128, 128, 0);
constexpr QRgb navy = qRgb(0, 0, 128);
constexpr QRgb purple = qRgb(128, 0, 128);
constexpr QRgb teal = qRgb(0, 128, 128);
constexpr QRgb silver = qRgb(192, 192, 192);
constexpr QRgb gray = qRgb(128, 128, 128);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb lime = qRgb(0, 255, 0);
constexpr QRgb yellow = qRgb(255, 255, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb fuchsia = qRgb(255, 0, 255);
constexpr QRgb aqua = qRgb(0, 255, 255);
constexpr QRgb white = qRgb(255, 255, 255);
} // namespace vga

// The 32-pixel design of a tray picture laid onto a picture of another size: coordinates scale and
// round to the size's own pixels, lines stay whole pixels wide, and nothing is resampled.
struct Grid {
    int size = 32;

    double k() const { return size / 32.0; }
    int at(double v) const { return static_cast<int>(std::lround(v * k())); }
    int line(int width32) const { return std::max(1, at(width32)); }
    QPoint point(int x, int y) const { return QPoint(at(x), at(y)); }
    QRect rect(int x, int y, int w, int h) const {
        return QRect(at(x), at(y), std::max(1, at(x + w) - at(x)), std::max(1, at(y + h) - at(y)));
    }
    QPainterPath path(const QPainterPath& design) const {
        return QTransform::fromScale(k(), k()).map(design);
    }
};

// The folders under the resources folder that the pictures go to; made if missing.
void setResourceFolder(const QString& folder);

QImage canvas(int w = 32, int h = 32);
QImage canvas(const Grid& grid);

// Tray icons and the program icon in the 16 colours.
void save(const QImage& argb, const QString& name);
// The small pictures of the windows, in the same 16 colours.
void savePicture(const QImage& argb, const QString& name);
// Window backgrounds are 256-colour pictures: Qt picks the palette.
void save256(const QImage& rgb, const QString& name);
// The icon theme's pictures keep all their colours.
void saveThemePicture(const QImage& argb, const QString& name);
void saveThemeFile(const QByteArray& data, const QString& fileName);

// trayicons.cpp: the 35 tray icons at one size, and the designs of the three levels.
void trayIcons(const Grid& grid);
QPainterPath heart();
QPainterPath bulbGlass();
QPainterPath treeCrown();

// creature.cpp: the program's emblem, and the pictures made of it.
void drawCreature(QPainter& p, const QRectF& box, bool wingsUp);
void mainIcon(const Grid& grid);
void creatures();
void themeIcons();
void svgIcon();

// windowpictures.cpp: the buttons' and the Help page's small pictures.
void bulbGlyphs();
void emblems();
void glyphs();

// backgrounds.cpp: the windows' background pictures.
void backgrounds();

} // namespace picturegen
