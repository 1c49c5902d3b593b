#include "desktop/windowhints.h"

#ifdef ZENTREL_PLASMA_SHELL
#include "desktop/plasmashellhints.h"
#endif

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>

#ifdef ZENTREL_X11
#include "desktop/xcbatoms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace zentrel {

namespace {

#ifdef ZENTREL_X11
// The window state atoms, asked for once a window and all in one round trip.
struct StateAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t wanted[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};

    // The X connection, with the atoms known; none off X11.
    xcb_connection_t* connection() {
        xcb_connection_t* connection = x11Connection();
        if (connection && !known())
            ask(connection);
        return connection;
    }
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
    xcb_connection_t* connection = atoms.connection();
    if (!connection)
        return;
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

// The same two states asked of the window manager once it manages the window (a _NET_WM_STATE message to
// the root window): KWin, when the program withdraws its minimised window and maps it again at once (to
// bring it to the front), removes the states put on the window in between and lists it in the taskbar.
void askSkipStates(QWidget* window, StateAtoms& atoms) {
    xcb_connection_t* connection = atoms.connection();
    if (!connection)
        return;
    constexpr uint32_t kAdd = 1, kFromApplication = 1;
    tellWindowManager(connection, static_cast<xcb_window_t>(window->winId()), atoms.state,
                      {kAdd, atoms.wanted[0], atoms.wanted[1], kFromApplication});
}

// _NET_WM_STATE_ABOVE asked of the window manager once it manages the window. Qt writes the state for a
// window that stays on top before mapping it, but a window manager may leave a modal dialog that is
// transient for the program's group (an error box with no window of the program shown) in the normal
// layer, under the program's windows that stay on top (openbox and xfwm4 do).
void askToBeAbove(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const xcb_intern_atom_cookie_t cookies[] = {askAtom(connection, "_NET_WM_STATE"),
                                                askAtom(connection, "_NET_WM_STATE_ABOVE")};
    const xcb_atom_t state = atomOf(connection, cookies[0]);
    const xcb_atom_t above = atomOf(connection, cookies[1]);
    if (state == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return;
    constexpr uint32_t kAdd = 1, kFromApplication = 1;
    tellWindowManager(connection, static_cast<xcb_window_t>(window->winId()), state,
                      {kAdd, above, XCB_ATOM_NONE, kFromApplication});
}

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
void setMotifHints(QWidget* window, FrameButtons buttons) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    constexpr uint32_t kFunctions = 1, kDecorations = 2;
    constexpr uint32_t kMove = 4, kClose = 0x20;
    constexpr uint32_t kBorder = 2, kTitle = 8, kMenu = 0x10;
    const bool close = buttons == FrameButtons::CloseOnly;
    const uint32_t hints[5] = {kFunctions | kDecorations, kMove | (close ? kClose : 0u),
                               kBorder | kTitle | (close ? kMenu : 0u), 0, 0};
    const xcb_atom_t motif = atomOf(connection, askAtom(connection, "_MOTIF_WM_HINTS"));
    if (motif == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                        motif, 32, 5, hints);
    xcb_flush(connection);
}

// WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x and y, icon mask, window group.
void dropWindowGroup(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    constexpr uint32_t kWindowGroupHint = 1u << 6;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 9 * 4) {
        uint32_t hints[9];
        std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
        if (hints[0] & kWindowGroupHint) {
            hints[0] &= ~kWindowGroupHint;
            hints[8] = 0;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                                32, 9, hints);
            xcb_flush(connection);
        }
    }
    std::free(reply);
}

// Asks the X server (or the window manager, while it still manages the window) to put the window's client
// area at a place given in the program's coordinates, whatever Qt believes the window's place to be.
void askForPlace(QWidget* window, QPoint topLeft) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    // Qt's coordinates are the screen's pixels divided by its scale, counted from the screen's corner,
    // which is the same in both.
    const QPoint origin = window->screen()->geometry().topLeft();
    const qreal scale = window->devicePixelRatio();
    const QPoint place = origin + (topLeft - origin) * scale;
    const uint32_t values[] = {static_cast<uint32_t>(place.x()), static_cast<uint32_t>(place.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}

// Whether a window manager still manages the window: WM_STATE (state, icon window) is there while it
// does, and removed or set to Withdrawn (0) once it has let the window go.
bool stillManaged(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t wmState) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, wmState, wmState, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool managed = false;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        managed = *static_cast<const uint32_t*>(xcb_get_property_value(reply)) != 0;
    std::free(reply);
    return managed;
}

// Waits, for a bounded time, until the window manager has let the hidden window go.
void waitForRelease(QWidget* window, uint32_t& wmState) {
    constexpr int kReleaseWaitMs = 1000, kPollMs = 5;
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    if (wmState == XCB_ATOM_NONE)
        wmState = atomOf(connection, askAtom(connection, "WM_STATE"));
    const auto id = static_cast<xcb_window_t>(window->winId());
    const QDeadlineTimer deadline(kReleaseWaitMs);
    while (wmState != XCB_ATOM_NONE && stillManaged(connection, id, wmState) && !deadline.hasExpired())
        QThread::msleep(kPollMs);
}
#else
// Elsewhere (Windows) a tool window has no taskbar button of its own.
struct StateAtoms {};
void addSkipStates(QWidget*, StateAtoms&) {}
void askSkipStates(QWidget*, StateAtoms&) {}
void askToBeAbove(QWidget*) {}
void setMotifHints(QWidget*, FrameButtons) {}
void dropWindowGroup(QWidget*) {}
void askForPlace(QWidget*, QPoint) {}
void waitForRelease(QWidget*, uint32_t&) {}
#endif

// Puts hints on a window at each show: the show event comes after Qt has written its own hints to the
// native window and before the window is mapped.
class ShowHints : public QObject {
  public:
    ShowHints(QWidget* window, std::function<void(QWidget*)> put) : QObject(window), m_put(std::move(put)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            m_put(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    std::function<void(QWidget*)> m_put;
};

// Puts hints on a window once it is mapped at each show: its native window's first exposure after the
// show event.
class MappedHints : public QObject {
  public:
    MappedHints(QWidget* window, std::function<void(QWidget*)> put)
        : QObject(window), m_window(window), m_put(std::move(put)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            if (event->type() == QEvent::Show) {
                m_pending = true;
                if (QWindow* handle = m_window->windowHandle(); handle && handle != m_handle) {
                    m_handle = handle;
                    handle->installEventFilter(this);
                }
            }
        } else if (event->type() == QEvent::Expose && m_pending && m_handle && m_handle->isExposed()) {
            m_pending = false;
            m_put(m_window);
        }
        return false;
    }

  private:
    QWidget* m_window;
    QPointer<QWindow> m_handle;
    bool m_pending = false;
    std::function<void(QWidget*)> m_put;
};

// The hide event comes before the window manager has answered the unmapping, so the place is still the
// one the user saw; the show event comes before the window is mapped again. A place the program itself
// gives the hidden window (a move that does not come from the window system) is kept instead.
//
// A window manager that is slow to answer (mutter, above all under GNOME Shell) may take the window out of
// its frame only after the next show: Qt then still believes the window to be where it was, and the window
// manager maps it where it put it when it took it out. So the place is asked for at every show, whether
// or not Qt has heard of a move; coming after the unmapping, the request reaches the window manager after
// it has let the window go, or the X server after it has, and before the window is mapped.
class PlaceKeeper : public QObject {
  public:
    explicit PlaceKeeper(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Hide:
            if (!window->isMinimized())
                m_place = window->geometry().topLeft();
            break;
        case QEvent::Move:
            if (!event->spontaneous() && !window->isVisible())
                m_place.reset();
            break;
        case QEvent::Show:
            if (m_place) {
                if (window->geometry().topLeft() != *m_place)
                    window->move(*m_place - (window->geometry().topLeft() - window->pos()));
                askForPlace(window, *m_place);
            }
            m_place.reset();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    std::optional<QPoint> m_place;
};

// A window hidden and at once shown again reaches a window manager that is slow to answer (mutter under
// GNOME Shell) while it still manages the window: it lets the window go only then, taking away the state
// that Qt and the program have just given it for the next mapping (stays on top, no taskbar button) and
// putting it at its frame's corner. The window is therefore mapped again only once it has been let go, as
// the X conventions for clients ask.
class ReleaseWait : public QObject {
  public:
    explicit ReleaseWait(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    // Minimising and restoring bring hide and show events from the window system (spontaneous ones), while
    // the window manager keeps managing the window: only the program's own hiding and showing count.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->spontaneous())
            return false;
        if (event->type() == QEvent::Hide) {
            m_hidden = true;
        } else if (event->type() == QEvent::Show && m_hidden) {
            m_hidden = false;
            waitForRelease(static_cast<QWidget*>(watched), m_wmState);
        }
        return false;
    }

  private:
    bool m_hidden = false;
    uint32_t m_wmState = 0;
};

} // namespace

void keepOffTaskbar(QWidget* window) {
    new ShowHints(window, [atoms = StateAtoms()](QWidget* shown) mutable { addSkipStates(shown, atoms); });
    new MappedHints(window, [atoms = StateAtoms()](QWidget* shown) mutable { askSkipStates(shown, atoms); });
#ifdef ZENTREL_PLASMA_SHELL
    keepOffPlasmaTaskbar(window);
#endif
}

void keepAboveOtherWindows(QWidget* window) {
    new MappedHints(window, [](QWidget* shown) { askToBeAbove(shown); });
}

void askForFrameButtons(QWidget* window, FrameButtons buttons) {
    new ShowHints(window, [buttons](QWidget* shown) { setMotifHints(shown, buttons); });
}

void keepOutOfWindowGroup(QWidget* window) {
    new ShowHints(window, [](QWidget* shown) { dropWindowGroup(shown); });
}

void keepPlaceWhileHidden(QWidget* window) {
    new PlaceKeeper(window);
}

void showOnlyOnceReleased(QWidget* window) {
    new ReleaseWait(window);
}

} // namespace zentrel
