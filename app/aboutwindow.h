#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace zentrel {

class HandlerGuard;

class TBitBtn;

// TForm3 keeps the component name that its objectName carries; the file is named after its role.
// The About window: the product name and version beside a winged creature that beats its wings while
// the window is open. It has no close box; its OK button hides it.
class TForm3 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm3(const HandlerGuard& guard);

    QLabel* Label1() const { return m_label1; }
    QLabel* Image1() const { return m_image1; }
    QLabel* Image2() const { return m_image2; }
    TBitBtn* BitBtn3() const { return m_bitBtn3; }
    QTimer* Timer1() const { return m_timer1; }

    // Enables Timer1; an animation that already runs goes on undisturbed.
    void startAnimation();
    void showWindow();

    void Timer1Timer();
    void BitBtn3Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void loadPictures();

    QLabel* m_label1 = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_image2 = nullptr;
    TBitBtn* m_bitBtn3 = nullptr;
    QTimer* m_timer1 = nullptr;
    bool m_resumeAnimation = false;
    bool m_picturesLoaded = false;
};

} // namespace zentrel
