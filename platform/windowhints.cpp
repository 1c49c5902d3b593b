#include "platform/windowhints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef ZENTREL_X11
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#endif

namespace zentrel {

namespace {

#ifdef ZENTREL_X11
xcb_atom_t atom(xcb_connection_t* connection, const char* name, std::size_t length) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(length), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

template <std::size_t N> xcb_atom_t atom(xcb_connection_t* connection, const char (&name)[N]) {
    return atom(connection, name, N - 1);
}

// Adds the two states to those the window already asks for; Qt merges its own into the same list when
// it maps the window.
void addSkipStates(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t wanted[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (xcb_atom_t add : wanted) {
        if (add != XCB_ATOM_NONE && std::find(states.begin(), states.end(), add) == states.end())
            states.push_back(add);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}
#else
// Elsewhere (Windows) a tool window has no taskbar button of its own.
void addSkipStates(QWidget*) {}
#endif

// The show event comes before the window is mapped.
class SkipTaskbarFilter : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            addSkipStates(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void keepOffTaskbar(QWidget* window) {
    window->installEventFilter(new SkipTaskbarFilter(window));
}

} // namespace zentrel
