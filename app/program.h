#pragma once

#include "app/forms.h"
#include "ui/session.h"

#include <memory>

namespace zentrel {

// The start-up order: the application title, then the four windows, each created once in their order
// and held until the program ends.
class Program final : public TrayControl {
  public:
    Program(Session& session, FirstRunInstaller& installer);
    ~Program() override;

    Forms& forms() { return m_forms; }

    void switchTrayIconsOff() override;
    void showAbout() override;

  private:
    Forms m_forms;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
};

// A first run that installs nothing, for the tests of the windows.
class NoInstallation final : public FirstRunInstaller {
  public:
    void installProgramGroups() override {}
};

} // namespace zentrel
