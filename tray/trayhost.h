#pragma once

#include "tray/notificationarea.h"

namespace zentrel {

// Whether a notification area is there to show the tray icons in, and the watch of the session's
// notification area that the icons follow. The program asks the desktop; the tests decide for
// themselves whether there is one.
class TrayHost {
  public:
    virtual ~TrayHost() = default;
    virtual bool available() const = 0;
    // Whether one of the program's icons has been seen there (NotificationArea::iconShown).
    virtual bool iconShown() const { return m_area.iconShown(); }
    // How long the icons may take to be seen before the program shows its window instead.
    virtual int showBound() const { return NotificationArea::kShowBound; }
    NotificationArea& area() const { return m_area; }

  private:
    mutable NotificationArea m_area;
};

// The desktop's own answer.
class SystemTrayHost final : public TrayHost {
  public:
    bool available() const override;
};

} // namespace zentrel
