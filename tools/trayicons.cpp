// The 35 tray icons: the three levels in eleven steps each, and the happy and warning faces, in the 16
// colours with a transparent background. Each size is laid out on its own pixel grid, and the painter
// runs without antialiasing so that every pixel is a palette colour.
#include "picturegen.h"

#include <vector>

namespace picturegen {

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

namespace {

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

} // namespace

void trayIcons(const Grid& grid) {
    for (int decile = 0; decile <= 10; ++decile) {
        emotio(decile, grid);
        intel(decile, grid);
        physiq(decile, grid);
    }
    happy(grid);
    attenti(grid);
}

} // namespace picturegen
