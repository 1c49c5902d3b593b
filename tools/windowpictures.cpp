// The small pictures of the windows' buttons and of the Help page, in the 16 colours.
#include "picturegen.h"

#include <functional>

namespace picturegen {

namespace {

// The coordinates are fixed for a 23 x 22 canvas: the side rays end at column 22, the last one.
// The shapes overlap, so their order matters.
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
    // Only the brush changes, so the base keeps the black outline. Its top edge, row 16, falls on
    // the bottom edge of the neck (13 + 3).
    p.setBrush(QColor(base));
    p.drawRect(QRect(9, 16, 5, 4));
}

} // namespace

// The glowing light bulb of the About window's OK button, and its grey form for the disabled button.
void bulbGlyphs() {
    QImage glowing = canvas(23, 22);
    QPainter p(&glowing);
    drawBulbGlyph(p, vga::yellow, vga::olive, vga::gray);
    // The painter is ended before the image is converted and saved, so the drawing is complete by
    // then.
    p.end();
    savePicture(glowing, QStringLiteral("bulbglyph"));
    QImage grey = canvas(23, 22);
    QPainter g(&grey);
    // The same shapes in other colours, so the two pictures line up exactly when one replaces the
    // other.
    drawBulbGlyph(g, vga::silver, vga::gray, vga::gray);
    g.end();
    savePicture(grey, QStringLiteral("bulbglyphgrey"));
}

// The Help page's emblems of the three tray icons, at their own sizes.
void emblems() {
    // One picture: its file name without the extension, its canvas size, and the drawing to run on
    // that canvas.
    struct Emblem {
        const char* name;
        int w;
        int h;
        std::function<void(QPainter&)> draw;
    };
    const Emblem list[] = {
        {"emblemheart", 41, 40,
         [](QPainter& p) {
             // Filled before the translate, while the coordinates still start at the corner;
             // afterwards the rectangle would miss the left and top edges. The other two emblems
             // keep a transparent background.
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
             // Drawn after the glass, so the base covers the outline along the bottom of the glass
             // at row 23.
             p.drawRect(QRect(11, 23, 10, 6));
         }},
        {"emblemtree", 40, 40,
         [](QPainter& p) {
             p.translate(4, 4);
             p.setPen(QPen(QColor(vga::black), 1));
             p.setBrush(QColor(vga::maroon));
             // The trunk comes before the crown, whose bottom edge at row 25 then lies over the
             // top of the trunk.
             p.drawRect(QRect(13, 25, 6, 6));
             p.setPen(QPen(QColor(vga::black), 2));
             p.setBrush(QColor(vga::green));
             p.drawPath(treeCrown());
         }},
    };
    // Every emblem gets a new painter, so the translate, pen and brush of one do not carry over to
    // the next.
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
    // Runs one drawing on a blank transparent canvas with a new painter, then ends the painter and
    // saves the result in the 16 colours.
    const auto make = [](const QString& name, const std::function<void(QPainter&)>& draw) {
        QImage image = canvas(18, 18);
        QPainter p(&image);
        draw(p);
        p.end();
        savePicture(image, name);
    };
    make(QStringLiteral("glyphok"), [](QPainter& p) {
        p.setPen(QPen(QColor(vga::green), 3));
        // A polyline stays open; a polygon would join the last point to the first and spoil the
        // tick.
        p.drawPolyline(QPolygon({QPoint(2, 9), QPoint(7, 14), QPoint(16, 3)}));
    });
    make(QStringLiteral("glyphclose"), [](QPainter& p) {
        p.setPen(QPen(QColor(vga::black), 1));
        p.setBrush(QColor(vga::red));
        // With a 1-pixel pen the outline runs from 1 to 16, one pixel beyond the rectangle's own
        // last column, which leaves a clear pixel on each side of the 18.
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
    // The 32-unit design is scaled by 18/32, so its 1-unit outline becomes about 0.56 pixel wide.
    // The false picks the stroke with the wings down.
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
        // The glyphprior arrow mirrored, each x becoming 18 - x: the tip moves from 2 to 16. A
        // change to one arrow needs the same change in the other to keep them a pair.
        p.drawPolygon(QPolygon({QPoint(16, 9), QPoint(8, 2), QPoint(8, 6), QPoint(2, 6), QPoint(2, 12),
                                QPoint(8, 12), QPoint(8, 16)}));
    });
}

} // namespace picturegen
