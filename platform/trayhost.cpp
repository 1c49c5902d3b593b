#include "platform/trayhost.h"

#include "platform/notificationarea.h"

namespace zentrel {

bool SystemTrayHost::available() const {
    // Never Qt's own answer: asking it makes Qt fix for the whole run which kind of tray its icons use.
    return NotificationArea::instance().available();
}

} // namespace zentrel
