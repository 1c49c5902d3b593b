#pragma once

#include <QPixmap>
#include <QPushButton>

namespace zentrel {

// A push button with a picture beside its caption and a set gap between the two; the picture and the
// caption are centred together. A disabled button shows the grey picture.
class TBitBtn : public QPushButton {
    Q_OBJECT

  public:
    explicit TBitBtn(const QString& caption, QWidget* parent = nullptr);

    void setGlyph(const QPixmap& glyph, const QPixmap& disabledGlyph = {});
    const QPixmap& glyph() const { return m_glyph; }
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_glyph;
    QPixmap m_disabledGlyph;
    int m_spacing = 4;
};

} // namespace zentrel
