#pragma once

// Atoms of the X server, asked for so that several questions share one round trip: every askAtom goes
// out at once, and the first atomOf waits for all the answers. Only for the X11 parts of the platform.
#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>

namespace zentrel {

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

} // namespace zentrel
