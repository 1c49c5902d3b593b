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

    // The face as drawn now: moved by the offset while the button is down.
    QRect faceRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_face{0, 128, 0};
    const QColor m_frame{Qt::black};
    const QColor m_shadow{128, 128, 128};
    const int m_offset = 4;
};

} // namespace zentrel
