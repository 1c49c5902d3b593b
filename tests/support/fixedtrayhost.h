#pragma once

#include "platform/trayhost.h"

namespace zentrel {

// A notification area that is there or not as the test says, whatever the machine has.
class FixedTrayHost final : public TrayHost {
  public:
    explicit FixedTrayHost(bool available = true) : m_available(available) {}
    bool available() const override { return m_available; }

  private:
    bool m_available;
};

} // namespace zentrel
