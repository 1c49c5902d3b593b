#pragma once

#include "install/firstruninstaller.h"

namespace zentrel {

// A first run that installs nothing, for the tests of the windows.
class NoInstallation final : public FirstRunInstaller {
  public:
    void installProgramGroups() override {}
    void replaceFormerEntries() override {}
};

} // namespace zentrel
