/*
 * An event filter placed on a text control stops Alt presses that carry a printable character
 * before the control can type it.
 */
#include "widgets/acceleratorkeys.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace zentrel {

namespace {

class AcceleratorTextFilter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const QString text = key.text();
        // Presses without printable text, such as Alt+Left, still reach the control and keep their
        // editing function.
        if (!isAcceleratorKey(key) || text.isEmpty() || !text.front().isPrint())
            return false;
        // Ignored, the press goes on to the parents as one the control did not take.
        event->ignore();
        return true;
    }
};

} // namespace

bool isAcceleratorKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
}

void refuseAcceleratorText(QWidget* control) {
    // The control is the filter's parent, so the filter is deleted along with it.
    control->installEventFilter(new AcceleratorTextFilter(control));
}

} // namespace zentrel
