#include "platform/windowhints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef ZENTREL_X11
#include "platform/xcbatoms.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#endif

namespace zentrel {

namespace {

#ifdef ZENTREL_X11
// The window state atoms, asked for once a window and all in one round trip.
struct StateAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t wanted[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};

    bool known() const { return state != XCB_ATOM_NONE; }
    void ask(xcb_connection_t* connection) {
        const xcb_intern_atom_cookie_t cookies[] = {askAtom(connection, "_NET_WM_STATE"),
                                                    askAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                                    askAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
        state = atomOf(connection, cookies[0]);
        wanted[0] = atomOf(connection, cookies[1]);
        wanted[1] = atomOf(connection, cookies[2]);
    }
};

// Adds the two states to those the window already asks for; Qt merges its own into the same list when
// it maps the window.
void addSkipStates(QWidget* window, StateAtoms& atoms) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    if (!atoms.known())
        atoms.ask(connection);
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, atoms.state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (xcb_atom_t add : atoms.wanted) {
        if (add != XCB_ATOM_NONE && std::find(states.begin(), states.end(), add) == states.end())
            states.push_back(add);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}
#else
// Elsewhere (Windows) a tool window has no taskbar button of its own.
struct StateAtoms {};
void addSkipStates(QWidget*, StateAtoms&) {}
#endif

// The show event comes before the window is mapped.
class SkipTaskbarFilter : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            addSkipStates(static_cast<QWidget*>(watched), m_atoms);
        return false;
    }

  private:
    StateAtoms m_atoms;
};

} // namespace

void keepOffTaskbar(QWidget* window) {
    window->installEventFilter(new SkipTaskbarFilter(window));
}

} // namespace zentrel
