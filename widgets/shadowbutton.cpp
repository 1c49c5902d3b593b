/*
 * Draws a push button whose face sinks onto its shadow, leaving mouse and key handling to
 * QAbstractButton. Frame, focus line and caption are placed from faceRect, so they move with the
 * face.
 */
#include "widgets/shadowbutton.h"

#include <QPainter>

namespace zentrel {

TShadowButton::TShadowButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
}

void TShadowButton::setFaceColor(const QColor& color) {
    m_face = color;
    update();
}

QRect TShadowButton::faceRect() const {
    // The offset is reserved on both sides: a 100 by 30 button has a 96 by 26 face, which stays
    // inside the widget when moved by 4.
    const QRect face(0, 0, width() - m_offset, height() - m_offset);
    return isDown() ? face.translated(m_offset, m_offset) : face;
}

void TShadowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect face = faceRect();
    if (!isDown())
        p.fillRect(face.translated(m_offset, m_offset), m_shadow);
    p.fillRect(face, m_face);
    p.setPen(m_frame);
    p.drawRect(face.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(face.adjusted(2, 2, -3, -3));
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(face.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
               text());
}

} // namespace zentrel
