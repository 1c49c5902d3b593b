#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace zentrel {

class BalloonWindow;

// While it lives, every control hint of the window it belongs to shows as a rounded balloon with a shadow,
// above and to the right of the pointer, at most a quarter of the screen wide. A mouse press or a repaint of
// the control hides it. Controls marked with noBalloonProperty show no hint at all.
class TBalloonHint : public QObject {
    Q_OBJECT

  public:
    static constexpr int kShadowDepth = 8;
    static constexpr const char* noBalloonProperty = "zentrelNoBalloon";

    // The balloons show the hints of the owner's controls; hints elsewhere (the tray's) are left alone.
    explicit TBalloonHint(QWidget* owner);
    ~TBalloonHint() override;

    // The balloon shown now, or null.
    QWidget* balloon() const;
    void showHint(QWidget* control, const QPoint& globalPointer);
    void hideHint();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<BalloonWindow> m_window;
    QPointer<QWidget> m_control;
    QWidget* m_owner;
};

} // namespace zentrel
