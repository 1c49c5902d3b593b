#include "desktop/windowfront.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef ZENTREL_X11
#include "desktop/xcbatoms.h"
#endif

// Only Qt itself can make a window the widgets' active one without the window system. Qt 6.4 lets a
// program do so; from Qt 6.5 on that call is deprecated and the deed is Qt's own, in its private part.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QtWidgets/private/qapplication_p.h>
#endif

namespace {
void activateAsTheWindowSystemHas(QWidget* window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QApplicationPrivate::setActiveWindow(window);
#else
    QApplication::setActiveWindow(window);
#endif
}
} // namespace

namespace zentrel {

namespace {

// How long a compositor is given to act on a token before the window is mapped anew.
constexpr int kTokenAnswerMs = 400;

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A Wayland compositor serves the session, natively or through its XWayland.
bool activationMayBeRefused() {
    return onWayland() || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt's Wayland plugin hands this token to the compositor with the next activation, and then drops it.
bool activationTokenWaiting() {
    return onWayland() && !qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN");
}

void bringToFront(QWidget* window) {
    // Normal also undoes a maximise, which the fixed-size windows do not offer but a window manager may.
    window->showNormal();
    window->raise();
    window->activateWindow();
    // A window hidden and shown again while the window system kept the input focus on it gets no new
    // activation, and the program would go on with no active window: no balloons, no focus frame, no
    // text cursor.
    if (QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() != window)
        activateAsTheWindowSystemHas(window);
}

bool shownBehind(const QWidget* window) {
    return window->isVisible() && !window->isActiveWindow();
}

#ifdef ZENTREL_X11
// A window manager that keeps programs from taking the focus (KWin) refuses an activation that it takes
// for the program's own doing when the user's last input went to another program's window: the click
// that asks for it went to the panel, not to the program. Asked the way a taskbar asks, the request is
// the user's, as it is.
void askActivationAsPanel(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t active = atomOf(connection, askAtom(connection, "_NET_ACTIVE_WINDOW"));
    if (active == XCB_ATOM_NONE)
        return;
    constexpr uint32_t kFromPager = 2;
    tellWindowManager(connection, static_cast<xcb_window_t>(window->winId()), active,
                      {kFromPager, XCB_CURRENT_TIME, XCB_NONE});
}
#endif

} // namespace

void showInFront(QWidget* window) {
    const bool behind = shownBehind(window);
#ifdef ZENTREL_X11
    // A window manager that keeps programs from taking the focus may hand the keyboard to another window
    // of the program while this one comes up (KWin through XWayland, to the main window when the popup
    // that asked for About goes): the user asked for this one, and gets it.
    if (!window->isVisible() && activationMayBeRefused() &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
        QTimer::singleShot(kTokenAnswerMs, window, [guarded = QPointer<QWidget>(window)] {
            QWidget* active = QApplication::activeWindow();
            if (guarded && guarded->isVisible() && active && active != guarded.data())
                askActivationAsPanel(guarded);
        });
#endif
    if (behind && activationMayBeRefused()) {
        if (!activationTokenWaiting()) {
            window->hide();
        } else {
            // sway, for one, takes a valid token and still only marks the window.
            QTimer::singleShot(kTokenAnswerMs, window, [guarded = QPointer<QWidget>(window)] {
                if (guarded && shownBehind(guarded)) {
                    guarded->hide();
                    bringToFront(guarded);
                }
            });
        }
    }
    bringToFront(window);
#ifdef ZENTREL_X11
    if (behind && QGuiApplication::platformName() == QLatin1String("xcb"))
        askActivationAsPanel(window);
#endif
}

void offerActivationToken(const QString& token) {
    if (onWayland() && !token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

} // namespace zentrel
