// Draws the program's pictures: the 35 tray icons and the program icon in the 16 colours of the classic
// palette with a transparent background, at every size a panel asks for (16, 22, 24, 32, 48 and 64
// pixels), each laid out on its own pixel grid. The painter runs without antialiasing so that every
// pixel is a palette colour.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

QList<QRgb> palette16() {
    return {vga::black, vga::maroon,  vga::green, vga::olive, vga::navy,        vga::purple,
            vga::teal,  vga::silver,  vga::gray,  vga::red,   vga::lime,        vga::yellow,
            vga::blue,  vga::fuchsia, vga::aqua,  vga::white, qRgba(0, 0, 0, 0)};
}

QString g_iconDir;
QString g_pictureDir;
QString g_themeDir;

void write(const QImage& indexed, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!indexed.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QImage in16Colours(const QImage& argb) {
    return argb.convertToFormat(QImage::Format_Indexed8, palette16(), Qt::ThresholdDither);
}

// Tray icons and the program icon: the 32-pixel pictures where the program has always had them, the other
// sizes in a folder of their size.
void save(const QImage& argb, const QString& name) {
    QString folder = g_iconDir;
    if (argb.width() != 32) {
        folder = QDir(g_iconDir).filePath(QString::number(argb.width()));
        QDir().mkpath(folder);
    }
    write(in16Colours(argb), folder, name);
}

// The small pictures of the windows, in the same 16 colours.
void savePicture(const QImage& argb, const QString& name) {
    write(in16Colours(argb), g_pictureDir, name);
}

// Window backgrounds are 256-colour pictures: Qt picks the palette.
void save256(const QImage& rgb, const QString& name) {
    write(rgb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither), g_pictureDir, name);
}

QImage canvas(int w = 32, int h = 32) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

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

constexpr int kTraySizes[] = {16, 22, 24, 32, 48, 64};

// The row from which a fill up to the bottom covers tenths/10 of the shape's area, so that every step
// of the eleven shows, also in the narrow tip of a heart or a tree.
int fillTop(const QPainterPath& shape, int tenths) {
    QImage mask(32, 32, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter mp(&mask);
    mp.setPen(Qt::NoPen);
    mp.setBrush(Qt::white);
    mp.drawPath(shape);
    mp.end();
    int rows[32] = {};
    int total = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            rows[y] += qAlpha(mask.pixel(x, y)) > 0;
        total += rows[y];
    }
    const double wanted = total * tenths / 10.0;
    int covered = 0;
    for (int y = 31; y >= 0; --y) {
        if (covered >= wanted - 0.5)
            return y + 1;
        covered += rows[y];
    }
    return 0;
}

// At the other sizes the few rows of a small picture must still give eleven different pictures: the fill
// counts only the pixels that the outline leaves visible, and each step covers at least one row more
// than the step below it.
int fillTopAtSize(const QPainterPath& shape, int tenths, const Grid& grid, int outline) {
    const int size = grid.size;
    QImage mask(size, size, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter mp(&mask);
    mp.setPen(QPen(QColor(vga::black), outline));
    mp.setBrush(QColor(vga::white));
    mp.drawPath(shape);
    mp.end();
    std::vector<int> visibleRows;
    std::vector<int> counts;
    int total = 0;
    for (int y = size - 1; y >= 0; --y) {
        int count = 0;
        for (int x = 0; x < size; ++x)
            count += mask.pixel(x, y) == QColor(vga::white).rgba();
        if (count > 0) {
            visibleRows.push_back(y);
            counts.push_back(count);
            total += count;
        }
    }
    const int rows = static_cast<int>(visibleRows.size());
    std::vector<int> covered(11, 0);
    covered[10] = rows;
    for (int d = 1; d < 10; ++d) {
        int n = 0;
        for (int area = 0; n < rows && area < total * d / 10.0 - 0.5; ++n)
            area += counts[n];
        covered[d] = std::clamp(std::max(n, covered[d - 1] + 1), 1, rows - (10 - d));
    }
    if (tenths <= 0)
        return size;
    return tenths >= 10 ? 0 : visibleRows[covered[tenths] - 1];
}

// Fills the shape white, then with colour from its bottom up to tenths/10 of its area, and draws its
// outline in black.
void drawLevel(QPainter& p, const QPainterPath& design, int tenths, QRgb colour, const Grid& grid) {
    const QPainterPath shape = grid.path(design);
    const int outline = grid.line(2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(vga::white));
    p.drawPath(shape);
    if (tenths > 0) {
        p.save();
        p.setClipPath(shape);
        const int top = tenths >= 10      ? 0
                        : grid.size == 32 ? fillTop(shape, tenths)
                                          : fillTopAtSize(shape, tenths, grid, outline);
        p.fillRect(QRect(0, top, grid.size, grid.size - top), QColor(colour));
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(vga::black), outline));
    p.drawPath(shape);
}

QPainterPath heart() {
    QPainterPath path;
    path.moveTo(16, 29);
    path.cubicTo(9, 23, 2, 18, 2, 11);
    path.cubicTo(2, 6, 6, 3, 9.5, 3);
    path.cubicTo(12.5, 3, 15, 5, 16, 8);
    path.cubicTo(17, 5, 19.5, 3, 22.5, 3);
    path.cubicTo(26, 3, 30, 6, 30, 11);
    path.cubicTo(30, 18, 23, 23, 16, 29);
    path.closeSubpath();
    return path;
}

QPainterPath bulbGlass() {
    QPainterPath path;
    path.moveTo(12, 23);
    path.lineTo(12, 19);
    path.cubicTo(8, 16, 6, 13, 6, 10);
    path.cubicTo(6, 5, 10.5, 1.5, 16, 1.5);
    path.cubicTo(21.5, 1.5, 26, 5, 26, 10);
    path.cubicTo(26, 13, 24, 16, 20, 19);
    path.lineTo(20, 23);
    path.closeSubpath();
    return path;
}

QPainterPath treeCrown() {
    QPainterPath path;
    path.moveTo(16, 1);
    path.lineTo(24, 10);
    path.lineTo(21, 10);
    path.lineTo(28, 18);
    path.lineTo(25, 18);
    path.lineTo(31, 25);
    path.lineTo(1, 25);
    path.lineTo(7, 18);
    path.lineTo(4, 18);
    path.lineTo(11, 10);
    path.lineTo(8, 10);
    path.closeSubpath();
    return path;
}

QImage canvas(const Grid& grid) {
    return canvas(grid.size, grid.size);
}

void emotio(int decile, const Grid& grid) {
    QImage image = canvas(grid);
    QPainter p(&image);
    drawLevel(p, heart(), decile, vga::red, grid);
    p.end();
    save(image, QStringLiteral("emotio%1").arg(decile));
}

void intel(int decile, const Grid& grid) {
    QImage image = canvas(grid);
    QPainter p(&image);
    drawLevel(p, bulbGlass(), decile, vga::yellow, grid);
    p.setPen(QPen(QColor(vga::black), 1));
    p.setBrush(QColor(vga::gray));
    p.drawRect(grid.rect(11, 23, 10, 6));
    // The screw thread: two silver lines where there is room for them, one on the smallest bulbs.
    p.setPen(QColor(vga::silver));
    if (grid.size >= 24) {
        p.drawLine(grid.point(12, 25), QPoint(grid.at(20), grid.at(25)));
        p.drawLine(grid.point(12, 27), QPoint(grid.at(20), grid.at(27)));
    } else {
        p.drawLine(grid.point(12, 26), QPoint(grid.at(20), grid.at(26)));
    }
    p.setPen(QColor(vga::black));
    p.drawLine(grid.point(14, 30), grid.point(18, 30));
    p.end();
    save(image, QStringLiteral("intel%1").arg(decile));
}

void physiq(int decile, const Grid& grid) {
    QImage image = canvas(grid);
    QPainter p(&image);
    p.setPen(QPen(QColor(vga::black), 1));
    p.setBrush(QColor(vga::maroon));
    p.drawRect(grid.rect(13, 25, 6, 6));
    drawLevel(p, treeCrown(), decile, vga::green, grid);
    p.end();
    save(image, QStringLiteral("physiq%1").arg(decile));
}

void happy(const Grid& grid) {
    QImage image = canvas(grid);
    QPainter p(&image);
    p.setPen(QPen(QColor(vga::black), grid.line(2)));
    p.setBrush(QColor(vga::yellow));
    p.drawEllipse(grid.rect(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(vga::black));
    p.drawEllipse(grid.rect(10, 9, 4, 6));
    p.drawEllipse(grid.rect(18, 9, 4, 6));
    p.setPen(QPen(QColor(vga::black), grid.line(2)));
    p.setBrush(Qt::NoBrush);
    p.drawArc(grid.rect(8, 10, 16, 13), 200 * 16, 140 * 16);
    p.end();
    save(image, QStringLiteral("happy"));
}

void attenti(const Grid& grid) {
    QImage image = canvas(grid);
    QPainter p(&image);
    QPolygon triangle({grid.point(16, 1), grid.point(31, 29), grid.point(1, 29)});
    p.setPen(QPen(QColor(vga::black), grid.line(2)));
    p.setBrush(QColor(vga::yellow));
    p.drawPolygon(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(vga::black));
    p.drawRect(grid.rect(14, 9, 4, 12));
    p.drawRect(grid.rect(14, 23, 4, 3));
    p.end();
    save(image, QStringLiteral("attenti"));
}

// The creature's left wing in a 32 x 32 design; the right one is its mirror image.
QPainterPath creatureWing(bool wingsUp) {
    QPainterPath wing;
    if (wingsUp) {
        wing.moveTo(14, 15);
        wing.lineTo(3, 2);
        wing.lineTo(6, 9);
        wing.lineTo(1, 10);
        wing.lineTo(7, 15);
        wing.lineTo(2, 19);
    } else {
        wing.moveTo(14, 14);
        wing.lineTo(1, 17);
        wing.lineTo(5, 21);
        wing.lineTo(2, 26);
        wing.lineTo(8, 24);
        wing.lineTo(9, 30);
    }
    wing.closeSubpath();
    return wing;
}

const QTransform kMirror(-1, 0, 0, 1, 32, 0);
const QRectF kCreatureBody(12.5, 11, 7, 15);
const QRectF kCreatureHead(13, 6, 6, 6);
const QRectF kCreatureEyes[] = {QRectF(14, 8, 1.2, 1.2), QRectF(17, 8, 1.2, 1.2)};

// The program's emblem: a winged creature. wingsUp chooses the two strokes of its flight.
void drawCreature(QPainter& p, const QRectF& box, bool wingsUp) {
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 32.0, box.height() / 32.0);
    const QPainterPath leftWing = creatureWing(wingsUp);
    p.setPen(QPen(QColor(vga::black), 1));
    p.setBrush(QColor(vga::purple));
    p.drawPath(leftWing);
    p.drawPath(kMirror.map(leftWing));
    p.setBrush(QColor(vga::fuchsia));
    p.drawEllipse(kCreatureBody);
    p.drawEllipse(kCreatureHead);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(vga::yellow));
    for (const QRectF& eye : kCreatureEyes)
        p.drawRect(eye);
    p.restore();
}

// The program icon for the scalable folder of the icon theme: the same creature as vector shapes.
void svgIcon() {
    const auto pathData = [](const QPainterPath& path) {
        QString data;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            data += QStringLiteral("%1%2,%3 ").arg(QLatin1Char(e.isMoveTo() ? 'M' : 'L')).arg(e.x).arg(e.y);
        }
        return data + u'Z';
    };
    const auto ellipse = [](const QRectF& r) {
        return QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"/>\n")
            .arg(r.center().x())
            .arg(r.center().y())
            .arg(r.width() / 2)
            .arg(r.height() / 2);
    };
    const QPainterPath wing = creatureWing(true);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                                 "viewBox=\"0 0 32 32\">\n"
                                 " <g stroke=\"#000000\" stroke-width=\"1\" stroke-linejoin=\"round\">\n"
                                 "  <g fill=\"#800080\">\n   <path d=\"%1\"/>\n   <path d=\"%2\"/>\n  </g>\n"
                                 "  <g fill=\"#ff00ff\">\n")
                      .arg(pathData(wing), pathData(kMirror.map(wing)));
    svg += u' ' + ellipse(kCreatureBody) + u' ' + ellipse(kCreatureHead) + QStringLiteral("  </g>\n </g>\n");
    for (const QRectF& eye : kCreatureEyes) {
        svg += QStringLiteral(" <rect fill=\"#ffff00\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>\n")
                   .arg(eye.x())
                   .arg(eye.y())
                   .arg(eye.width())
                   .arg(eye.height());
    }
    svg += QStringLiteral("</svg>\n");
    QFile file(QDir(g_themeDir).filePath(QStringLiteral("zentrel.svg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// The program icon at the larger sizes of the icon theme, drawn for each size.
void themeIcons() {
    for (int size : {64, 128}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawCreature(p, QRectF(0, 0, size, size), true);
        p.end();
        const QString path = QDir(g_themeDir).filePath(QStringLiteral("zentrel-%1.png").arg(size));
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    }
}

void mainIcon(const Grid& grid) {
    QImage image = canvas(grid);
    QPainter p(&image);
    drawCreature(p, QRectF(0, 0, grid.size, grid.size), true);
    p.end();
    save(image, QStringLiteral("1mainicon"));
}

// The About window's two animation pictures, 80 x 62 on black.
void creatures() {
    for (bool wingsUp : {true, false}) {
        QImage image(80, 62, QImage::Format_ARGB32);
        image.fill(QColor(vga::black));
        QPainter p(&image);
        drawCreature(p, QRectF(8, 0, 64, 62), wingsUp);
        p.end();
        savePicture(image, wingsUp ? QStringLiteral("creature1") : QStringLiteral("creature2"));
    }
}

void drawBulbGlyph(QPainter& p, QRgb glass, QRgb rays, QRgb base) {
    p.setPen(QPen(QColor(rays), 1));
    p.drawLine(3, 3, 5, 5);
    p.drawLine(20, 3, 18, 5);
    p.drawLine(1, 10, 4, 10);
    p.drawLine(19, 10, 22, 10);
    p.drawLine(11, 0, 11, 1);
    p.setPen(QPen(QColor(vga::black), 1));
    p.setBrush(QColor(glass));
    p.drawEllipse(QRect(6, 3, 11, 11));
    p.drawRect(QRect(9, 13, 5, 3));
    p.setBrush(QColor(base));
    p.drawRect(QRect(9, 16, 5, 4));
}

// The glowing light bulb of the About window's OK button, and its grey form for the disabled button.
void bulbGlyphs() {
    QImage glowing = canvas(23, 22);
    QPainter p(&glowing);
    drawBulbGlyph(p, vga::yellow, vga::olive, vga::gray);
    p.end();
    savePicture(glowing, QStringLiteral("bulbglyph"));
    QImage grey = canvas(23, 22);
    QPainter g(&grey);
    drawBulbGlyph(g, vga::silver, vga::gray, vga::gray);
    g.end();
    savePicture(grey, QStringLiteral("bulbglyphgrey"));
}

// A smooth value noise in [0, 1], the same for the same seed, for clouds and wood.
double noise(double x, double y, int seed) {
    auto hash = [seed](int ix, int iy) {
        unsigned h = static_cast<unsigned>(ix) * 374761393u + static_cast<unsigned>(iy) * 668265263u +
                     static_cast<unsigned>(seed) * 2147483647u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xffff) / 65535.0;
    };
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const double fx = x - ix;
    const double fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * sx;
    const double bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

double fractalNoise(double x, double y, int seed) {
    double sum = 0;
    double amplitude = 0.5;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * noise(x, y, seed + octave);
        x *= 2;
        y *= 2;
        amplitude /= 2;
    }
    return sum / 0.97;
}

void clouds() {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const double sky = y / 200.0;
            const double n = fractalNoise(x / 70.0, y / 45.0, 11);
            const double cloud = std::clamp((n - 0.48) * 3.2, 0.0, 1.0);
            const int r = static_cast<int>((30 + 60 * sky) * (1 - cloud) + 250 * cloud);
            const int g = static_cast<int>((70 + 80 * sky) * (1 - cloud) + 250 * cloud);
            const int b = static_cast<int>((200 + 40 * sky) * (1 - cloud) + 255 * cloud);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    }
    save256(image, QStringLiteral("clouds"));
}

// A Julia set coloured by its escape time: spirals for the Details page, another for the Setup page.
void julia(const QString& name, int w, int h, double cr, double ci, double zoom, double hueShift) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double zr = (x - w / 2.0) / (w / 2.0) * 1.6 / zoom;
            double zi = (y - h / 2.0) / (h / 2.0) * 1.0 / zoom;
            int n = 0;
            while (n < 120 && zr * zr + zi * zi < 16) {
                const double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
                ++n;
            }
            const double smooth = n < 120 ? n + 1 - std::log2(std::log2(zr * zr + zi * zi) / 2) : 0;
            const double hue = std::fmod(hueShift + smooth * 9.0, 360.0);
            const QColor colour =
                n < 120 ? QColor::fromHsv(static_cast<int>(std::max(0.0, hue)), 216,
                                          static_cast<int>(255 * std::min(1.0, 0.25 + smooth / 25.0)))
                        : QColor(10, 0, 40);
            image.setPixel(x, y, colour.rgb());
        }
    }
    save256(image, name);
}

void wood() {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const double n = fractalNoise(x / 90.0, y / 25.0, 5);
            const double rings = std::sin((y / 200.0 * 14 + n * 6) * 3.14159) * 0.5 + 0.5;
            const double grain = fractalNoise(x / 4.0, y / 60.0, 9) * 0.25;
            const double v = 0.55 + 0.3 * rings + grain - 0.12;
            image.setPixel(x, y,
                           qRgb(std::clamp(static_cast<int>(180 * v), 0, 255),
                                std::clamp(static_cast<int>(110 * v), 0, 255),
                                std::clamp(static_cast<int>(55 * v), 0, 255)));
        }
    }
    save256(image, QStringLiteral("wood"));
}

// The Help page's emblems of the three tray icons, at their own sizes.
void emblems() {
    struct Emblem {
        const char* name;
        int w;
        int h;
        std::function<void(QPainter&)> draw;
    };
    const Emblem list[] = {
        {"emblemheart", 41, 40,
         [](QPainter& p) {
             p.fillRect(QRect(0, 0, 41, 40), QColor(vga::silver));
             p.translate(4, 3);
             p.setPen(QPen(QColor(vga::black), 2));
             p.setBrush(QColor(vga::red));
             p.drawPath(heart());
         }},
        {"emblembulb", 40, 39,
         [](QPainter& p) {
             p.translate(4, 3);
             p.setPen(QPen(QColor(vga::black), 2));
             p.setBrush(QColor(vga::yellow));
             p.drawPath(bulbGlass());
             p.setPen(QPen(QColor(vga::black), 1));
             p.setBrush(QColor(vga::gray));
             p.drawRect(QRect(11, 23, 10, 6));
         }},
        {"emblemtree", 40, 40,
         [](QPainter& p) {
             p.translate(4, 4);
             p.setPen(QPen(QColor(vga::black), 1));
             p.setBrush(QColor(vga::maroon));
             p.drawRect(QRect(13, 25, 6, 6));
             p.setPen(QPen(QColor(vga::black), 2));
             p.setBrush(QColor(vga::green));
             p.drawPath(treeCrown());
         }},
    };
    for (const Emblem& emblem : list) {
        QImage image = canvas(emblem.w, emblem.h);
        QPainter p(&image);
        emblem.draw(p);
        p.end();
        savePicture(image, QString::fromLatin1(emblem.name));
    }
}

// Small button pictures, 18 x 18.
void glyphs() {
    const auto make = [](const QString& name, const std::function<void(QPainter&)>& draw) {
        QImage image = canvas(18, 18);
        QPainter p(&image);
        draw(p);
        p.end();
        savePicture(image, name);
    };
    make(QStringLiteral("glyphok"), [](QPainter& p) {
        p.setPen(QPen(QColor(vga::green), 3));
        p.drawPolyline(QPolygon({QPoint(2, 9), QPoint(7, 14), QPoint(16, 3)}));
    });
    make(QStringLiteral("glyphclose"), [](QPainter& p) {
        p.setPen(QPen(QColor(vga::black), 1));
        p.setBrush(QColor(vga::red));
        p.drawEllipse(QRect(1, 1, 15, 15));
        p.setPen(QPen(QColor(vga::white), 2));
        p.drawLine(5, 5, 12, 12);
        p.drawLine(12, 5, 5, 12);
    });
    make(QStringLiteral("glyphshowme"), [](QPainter& p) {
        p.setPen(QPen(QColor(vga::black), 1));
        p.drawLine(1, 16, 16, 16);
        p.drawLine(1, 1, 1, 16);
        p.setPen(QPen(QColor(vga::red), 2));
        p.drawPolyline(QPolygon({QPoint(2, 12), QPoint(6, 4), QPoint(10, 12), QPoint(15, 4)}));
    });
    make(QStringLiteral("glyphabout"), [](QPainter& p) { drawCreature(p, QRectF(0, 0, 18, 18), false); });
    make(QStringLiteral("glyphprior"), [](QPainter& p) {
        p.setPen(QPen(QColor(vga::black), 1));
        p.setBrush(QColor(vga::blue));
        p.drawPolygon(QPolygon({QPoint(2, 9), QPoint(10, 2), QPoint(10, 6), QPoint(16, 6), QPoint(16, 12),
                                QPoint(10, 12), QPoint(10, 16)}));
    });
    make(QStringLiteral("glyphnext"), [](QPainter& p) {
        p.setPen(QPen(QColor(vga::black), 1));
        p.setBrush(QColor(vga::blue));
        p.drawPolygon(QPolygon({QPoint(16, 9), QPoint(8, 2), QPoint(8, 6), QPoint(2, 6), QPoint(2, 12),
                                QPoint(8, 12), QPoint(8, 16)}));
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrel_picturegen RESOURCES-FOLDER\n");
        return 2;
    }
    g_iconDir = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("icons"));
    QDir().mkpath(g_iconDir);
    for (int size : kTraySizes) {
        const Grid grid{size};
        for (int decile = 0; decile <= 10; ++decile) {
            emotio(decile, grid);
            intel(decile, grid);
            physiq(decile, grid);
        }
        happy(grid);
        attenti(grid);
        mainIcon(grid);
    }
    g_pictureDir = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("pictures"));
    QDir().mkpath(g_pictureDir);
    creatures();
    bulbGlyphs();
    g_themeDir = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("theme"));
    QDir().mkpath(g_themeDir);
    themeIcons();
    svgIcon();
    clouds();
    julia(QStringLiteral("spirals"), 320, 200, -0.8, 0.156, 1.0, 180);
    julia(QStringLiteral("fractal"), 317, 220, 0.285, 0.01, 1.1, 20);
    wood();
    emblems();
    glyphs();
    return 0;
}
