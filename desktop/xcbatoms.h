#pragma once

// The X11 parts of the platform: the program's X connection, atoms of the X server asked for so that
// several questions share one round trip (every askAtom goes out at once, and the first atomOf waits for
// all the answers), and messages to the window manager.
#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace zentrel {

// The program's connection to the X server; none off X11 or before the application object is made.
inline xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

inline xcb_intern_atom_cookie_t askAtom(xcb_connection_t* connection, const QByteArray& name) {
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
}

// The atom asked for, or XCB_ATOM_NONE when the server did not answer.
inline xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A message about a window to the window manager, sent to the root window as the window manager
// specification asks: up to five values of 32 bits.
inline void tellWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                              std::initializer_list<uint32_t> values) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    int index = 0;
    for (uint32_t value : values) {
        if (index < 5)
            message.data.data32[index++] = value;
    }
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace zentrel
