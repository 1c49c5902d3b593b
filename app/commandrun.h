#pragma once

#include "app/commandline.h"
#include "model/daterules.h"

namespace zentrel {

// Carries out --reading, --chart or --calendar with the program's date rules, from the settings file the
// request names: what to print and the status to end with. The chart needs an application object with a
// platform (the offscreen one serves), the other two none.
CommandLineAnswer runCommand(const CommandRequest& request, const DateRules& rules);

} // namespace zentrel
