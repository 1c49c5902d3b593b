#pragma once

#include "tray/trayhost.h"

namespace zentrel {

// A notification area that is there or not as the test says, whatever the machine has; it may come and
// go while the program runs.
class FixedTrayHost final : public TrayHost {
  public:
    explicit FixedTrayHost(bool available = true) : m_available(available) {}
    bool available() const override { return m_available; }
    void setAvailable(bool available) {
        m_available = available;
        emit area().kindChanged();
    }

  private:
    bool m_available;
};

} // namespace zentrel
