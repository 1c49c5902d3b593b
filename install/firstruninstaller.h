#pragma once

namespace zentrel {

// The first-run installation of the program into the program groups.
class FirstRunInstaller {
  public:
    virtual ~FirstRunInstaller() = default;
    virtual void installProgramGroups() = 0;
};

} // namespace zentrel
