#pragma once

#include "tray/trayhost.h"

namespace zentrel {

// A notification area that is there or not as the test says, whatever the machine has; it may come and
// go while the program runs. One that is there shows the icons unless the test says it shows none yet.
class FixedTrayHost final : public TrayHost {
  public:
    explicit FixedTrayHost(bool available = true, bool showsIcons = true)
        : m_available(available), m_showsIcons(showsIcons) {}
    bool available() const override { return m_available; }
    bool iconShown() const override { return m_available && m_showsIcons; }
    int showBound() const override { return m_showBound; }
    void setAvailable(bool available) {
        const bool shown = iconShown();
        m_available = available;
        emit area().kindChanged();
        if (!shown && iconShown())
            emit area().iconSeen();
    }
    void setShowsIcons(bool showsIcons) {
        const bool shown = iconShown();
        m_showsIcons = showsIcons;
        if (!shown && iconShown())
            emit area().iconSeen();
    }

  private:
    bool m_available;
    bool m_showsIcons;
    // Short, so that a test sees the end of the wait for icons that never show.
    int m_showBound = 200;
};

} // namespace zentrel
