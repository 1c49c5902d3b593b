#pragma once

#include <QAbstractButton>
#include <QColor>

namespace zentrel {

// A push button drawn as a coloured face with a frame and a solid shadow below and to the right. Pressed,
// the face moves onto its shadow. The caption is word-wrapped and centred on the face.
class TShadowButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit TShadowButton(const QString& caption, QWidget* parent = nullptr);

    void setFaceColor(const QColor& color);
    void setFrameColor(const QColor& color);
    void setShadowColor(const QColor& color);
    QColor faceColor() const { return m_face; }
    QColor shadowColor() const { return m_shadow; }
    int shadowOffset() const { return m_offset; }

    // The face as drawn now: moved by the offset while the button is down.
    QRect faceRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_face{0, 128, 0};
    QColor m_frame{Qt::black};
    QColor m_shadow{128, 128, 128};
    int m_offset = 4;
};

} // namespace zentrel
