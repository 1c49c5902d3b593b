/*
 * Settles from environment variables alone whether the session names a display and which Qt
 * platform and theme to use. The start-up calls missingGraphicalSession first, so that it judges
 * the user's own QT_QPA_PLATFORM before preferX11OnWayland may write that variable. A variable set
 * to an empty value counts as unset.
 */
#include "app/sessionplatform.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

namespace zentrel {

QString missingGraphicalSession() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return {};
#else
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString needs =
        QStringLiteral("; Zentrel needs a graphical session (X11 or Wayland) to show its icons and windows");
    if (chosen.isEmpty()) {
        if (x11 || wayland)
            return {};
        return QStringLiteral("no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set") + needs;
    }
    // Qt tries the platforms of a list in turn.
    for (const QString& entry : chosen.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0);
        // One usable entry is enough: "wayland;xcb" with only DISPLAY set fails on the first entry
        // and passes on the second. Names that are neither xcb nor a wayland variant, such as
        // offscreen, pass without a display.
        if (name == QLatin1String("xcb") ? x11 : name.startsWith(QLatin1String("wayland")) ? wayland : true)
            return {};
    }
    return QStringLiteral("no graphical session: QT_QPA_PLATFORM is \"%1\" and %2 is not set")
               .arg(chosen, chosen.startsWith(QLatin1String("wayland")) ? QLatin1String("WAYLAND_DISPLAY")
                                                                        : QLatin1String("DISPLAY")) +
           needs;
#endif
}

void preferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "wayland");
        return;
    }
    // The session type counts too, for a Wayland session where DISPLAY is set but WAYLAND_DISPLAY
    // is not. On a plain X11 session the variable stays unset.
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
