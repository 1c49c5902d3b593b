#pragma once

namespace zentrel {

// The first-run installation of the program into the program groups.
class FirstRunInstaller {
  public:
    virtual ~FirstRunInstaller() = default;
    virtual void installProgramGroups() = 0;
    // At every start: entries that an older version wrote under names of its own for this same program
    // give way to the program's own, as a first run would write them, so that an upgrade leaves none.
    virtual void replaceFormerEntries() = 0;
};

} // namespace zentrel
