/*
 * Settles Qt's platform and theme from environment variables alone, keeping any choice already
 * made there.
 */
#include "app/sessionplatform.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

namespace zentrel {

void preferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "wayland");
        return;
    }
    // Either sign is enough. With DISPLAY set and neither sign present, nothing is changed and Qt
    // picks the platform itself.
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         qgetenv("XDG_SESSION_TYPE") == QByteArray("wayland");
    if (wayland)
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void leaveDesktopThemeOut() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        QGuiApplication::setDesktopSettingsAware(false);
}

} // namespace zentrel
