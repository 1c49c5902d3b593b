// The program's emblem, a winged creature, and the pictures made of it: the program icon in the tray
// sizes in the 16 colours, in the icon theme, and the About window's animation.
#include "picturegen.h"

namespace picturegen {

namespace {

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

} // namespace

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
    saveThemeFile(svg.toUtf8(), QStringLiteral("zentrel.svg"));
}

// The program icon at the larger sizes of the icon theme and of Windows' large views, drawn for each
// size.
void themeIcons() {
    for (int size : {64, 128, 256}) {
        QImage image = canvas(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawCreature(p, QRectF(0, 0, size, size), true);
        p.end();
        saveThemePicture(image, QStringLiteral("zentrel-%1").arg(size));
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

} // namespace picturegen
