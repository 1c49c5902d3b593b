#include "app/sessionplatform.h"

#include <QByteArray>
#include <QtGlobal>

namespace zentrel {

void preferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         qgetenv("XDG_SESSION_TYPE") == QByteArray("wayland");
    if (wayland)
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace zentrel
