#pragma once

#include <QObject>

class QWidget;

namespace zentrel {

// Keeps the controls that are out of view (on a page behind the one in front, the chart's controls in
// the normal layout, the notebook in the chart layout, everything of a hidden window) from taking the
// focus, and gives each its own focus back when it comes into view. A screen reader takes a control
// that says it can be focused for one the user can reach; Qt says so of every control whose focus
// policy allows it, shown or not, and the keyboard never reaches one out of view anyway.
class HiddenFocus final : public QObject {
  public:
    explicit HiddenFocus(QObject* parent = nullptr);

    // Puts right a control and every control below it, as they are in view now: for a window whose
    // controls were made before it was first shown or hidden.
    static void follow(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zentrel
