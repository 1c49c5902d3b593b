#pragma once

namespace zentrel {

class TForm2;
class TForm4;

// What the tray controller asks of the windows that are created after it; the program answers once
// they are.
class ControllerWindows {
  public:
    virtual ~ControllerWindows() = default;
    virtual TForm2& mainWindow() = 0;
    virtual TForm4& trayPopup() = 0;
};

} // namespace zentrel
