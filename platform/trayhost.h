#pragma once

namespace zentrel {

// Whether a notification area is there to show the tray icons in. The program asks the desktop; the
// tests decide for themselves.
class TrayHost {
  public:
    virtual ~TrayHost() = default;
    virtual bool available() const = 0;
};

// The desktop's own answer.
class SystemTrayHost final : public TrayHost {
  public:
    bool available() const override;
};

} // namespace zentrel
