#pragma once

#include "app/traycontroller.h"
#include "install/firstruninstaller.h"
#include "tray/trayhost.h"
#include "ui/session.h"
#include "widgets/handlerguard.h"

#include <memory>

namespace zentrel {

class AccessibleRenewal;
class FocusReturn;
class HiddenFocus;
class TForm3;

// The application title, two blanks before "by": the caption of every error box.
QString applicationTitle();

// The start-up order: the application title, then the four windows, each created once in their order
// and held until the program ends. It answers what each window asks of the others.
class Program final : public TrayControl, public ControllerWindows {
  public:
    // Errors in the windows' handlers go to errorBox, or to the critical message box when it is empty.
    Program(Session& session, FirstRunInstaller& installer, const TrayHost& trayHost,
            HandlerGuard::Presenter errorBox = {});
    ~Program() override;

    TForm1& form1() { return *m_form1; }
    TForm2& mainWindow() override { return *m_form2; }
    TForm3& aboutWindow() { return *m_form3; }
    TForm4& trayPopup() override { return *m_form4; }

    void switchTrayIconsOff() override;
    void showAbout() override;

  private:
    const HandlerGuard m_guard;
    std::unique_ptr<FocusReturn> m_focusReturn;
    std::unique_ptr<AccessibleRenewal> m_accessibleRenewal;
    std::unique_ptr<HiddenFocus> m_hiddenFocus;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
};

} // namespace zentrel
