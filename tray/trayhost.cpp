#include "tray/trayhost.h"

namespace zentrel {

bool SystemTrayHost::available() const {
    // Never Qt's own answer: asking it makes Qt fix for the whole run which kind of tray its icons use.
    return area().available();
}

} // namespace zentrel
