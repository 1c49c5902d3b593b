#include "desktop/windowplacement.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#endif

#ifdef ZENTREL_X11
#include "desktop/xcbatoms.h"

#include <cstdlib>
#include <cstring>
#endif

namespace zentrel {

namespace {

#ifdef ZENTREL_X11
QByteArray windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                          xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    QByteArray value;
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

QString x11WindowManager() {
    xcb_connection_t* connection = x11Connection();
    const xcb_screen_t* root =
        connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!root)
        return {};
    const xcb_intern_atom_cookie_t check = askAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_intern_atom_cookie_t name = askAtom(connection, "_NET_WM_NAME");
    const xcb_intern_atom_cookie_t utf8 = askAtom(connection, "UTF8_STRING");
    const xcb_atom_t checkAtom = atomOf(connection, check);
    const xcb_atom_t nameAtom = atomOf(connection, name);
    const xcb_atom_t utf8Atom = atomOf(connection, utf8);
    const QByteArray window = windowProperty(connection, root->root, checkAtom, XCB_ATOM_WINDOW);
    if (window.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t manager = 0;
    std::memcpy(&manager, window.constData(), sizeof manager);
    return QString::fromUtf8(windowProperty(connection, manager, nameAtom, utf8Atom));
}
#else
QString x11WindowManager() {
    return {};
}
#endif

} // namespace

bool keepsPlaces(const QString& platform, const QString& windowManager) {
    if (platform.startsWith(QLatin1String("wayland")))
        return false;
    return platform != QLatin1String("xcb") || windowManager != QLatin1String("wlroots wm");
}

bool windowSystemKeepsPlaces() {
    return keepsPlaces(QGuiApplication::platformName(), x11WindowManager());
}

void settleFramePlace(QWidget& window, QPoint place) {
#ifdef _WIN32
    // The frame as Windows draws it, in the screen's pixels.
    const QPoint native = (QPointF(place) * window.devicePixelRatioF()).toPoint();
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT frame{};
    if (GetWindowRect(handle, &frame) && (frame.left != native.x() || frame.top != native.y()))
        SetWindowPos(handle, nullptr, native.x(), native.y(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
#else
    Q_UNUSED(window);
    Q_UNUSED(place);
#endif
}

} // namespace zentrel
