#include "platform/trayhost.h"

#include <QSystemTrayIcon>

namespace zentrel {

bool SystemTrayHost::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace zentrel
