/*
 * Draws a push button in two steps: the style paints the bare button, then paintEvent places the
 * picture and caption on it as one centred group. The setters store their values and request a
 * repaint.
 */
#include "widgets/bitbtn.h"

#include <QIcon>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zentrel {

TBitBtn::TBitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void TBitBtn::setGlyph(const QPixmap& glyph, const QPixmap& disabledGlyph) {
    m_glyph = glyph;
    // Without a grey picture of its own, the button has QIcon derive one from the normal picture.
    m_disabledGlyph =
        disabledGlyph.isNull() ? QIcon(glyph).pixmap(glyph.size(), QIcon::Disabled) : disabledGlyph;
    update();
}

void TBitBtn::setSpacing(int spacing) {
    m_spacing = spacing;
    update();
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption is saved before the option is emptied; otherwise the style would draw it too, in
    // its own place.
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    const QPixmap& glyph = isEnabled() ? m_glyph : m_disabledGlyph;
    const QFontMetrics metrics(font());
    // The mnemonic's ampersand is not drawn, so "&Close" is measured as "Close".
    const int textWidth = metrics.horizontalAdvance(QString(caption).remove(u'&'));
    const int glyphWidth = glyph.isNull() ? 0 : glyph.width();
    const int gap = glyph.isNull() ? 0 : m_spacing;
    const int total = glyphWidth + gap + textWidth;
    // A pressed button moves its contents one pixel right and down.
    const int shift = isDown() ? 1 : 0;
    // In a button 100 wide, a picture of 16, a gap of 4 and a text of 40 make 60, so the picture
    // starts at 20 and the caption at 40.
    int x = (width() - total) / 2 + shift;
    if (!glyph.isNull()) {
        p.drawPixmap(x, (height() - glyph.height()) / 2 + shift, glyph);
        x += glyphWidth + gap;
    }
    const QRect textRect(x, shift, textWidth + 2, height());
    p.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                   caption);
}

} // namespace zentrel
