#include "tray/notificationarea.h"

#include "desktop/windowplacement.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

#ifdef ZENTREL_X11
#include "desktop/xcbatoms.h"

#include <xcb/xcb.h>

#include <cstdlib>
#else
#include <QSystemTrayIcon>
#endif

namespace zentrel {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// How often a new watcher is asked for its host, half a second apart.
constexpr int kHostQuestions = 20;

bool desktopIs(const char* name) {
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    for (const QByteArray& desktop : desktops.split(':')) {
        if (desktop == name)
            return true;
    }
    return false;
}

} // namespace

#ifdef ZENTREL_X11
// The XEmbed side: the selection _NET_SYSTEM_TRAY_Sn has an owner while a tray runs, and a tray that
// starts announces itself with a MANAGER message to the root window. A tray that ends (or crashes) says
// nothing; the window that owns the selection is destroyed with it, and is watched for that.
class NotificationArea::XEmbedWatch : public QAbstractNativeEventFilter {
  public:
    explicit XEmbedWatch(NotificationArea& host) : m_host(host) {
        m_connection = x11Connection();
        if (!m_connection)
            return;
        const QByteArray display = qgetenv("DISPLAY");
        const qsizetype dot = display.lastIndexOf('.');
        const QByteArray screen = dot > display.lastIndexOf(':') ? display.mid(dot + 1) : QByteArray("0");
        const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (!root)
            return;
        // The three questions go out together and their answers come back in one round trip.
        const xcb_intern_atom_cookie_t selection = askAtom(m_connection, "_NET_SYSTEM_TRAY_S" + screen);
        const xcb_intern_atom_cookie_t manager = askAtom(m_connection, "MANAGER");
        // MANAGER goes to clients that listen for structure changes of the root; keep what else the
        // toolkit listens for there.
        const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(m_connection, root->root);
        m_selection = atomOf(m_connection, selection);
        m_manager = atomOf(m_connection, manager);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_connection, cookie, nullptr);
        const uint32_t mask =
            (attributes ? attributes->your_event_mask : 0u) | uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        std::free(attributes);
        xcb_change_window_attributes(m_connection, root->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~XEmbedWatch() override {
        if (m_connection && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    // Whether a tray owns the selection now; its window is watched from then on.
    bool present() {
        m_owner = XCB_WINDOW_NONE;
        if (!m_connection || m_selection == XCB_ATOM_NONE)
            return false;
        // The owner may be destroyed between the question and the watch: asked again until the watch is
        // on a window that still exists, or there is none.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const xcb_window_t owner = selectionOwner();
            if (owner == XCB_WINDOW_NONE)
                return false;
            // The toolkit's own tray code may listen to the same window: keep what it asked for. A window
            // that is already gone is an error of these requests alone, not one for the toolkit.
            xcb_generic_error_t* error = nullptr;
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, owner), &error);
            std::free(error);
            if (!attributes)
                continue;
            const uint32_t mask = attributes->your_event_mask | uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            std::free(attributes);
            const xcb_void_cookie_t watched =
                xcb_change_window_attributes_checked(m_connection, owner, XCB_CW_EVENT_MASK, &mask);
            if (xcb_generic_error_t* gone = xcb_request_check(m_connection, watched)) {
                std::free(gone);
                continue;
            }
            m_owner = owner;
            return true;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* client = static_cast<const xcb_client_message_event_t*>(message);
            if (client->type == m_manager && client->format == 32 && client->data.data32[1] == m_selection)
                m_host.recheckXEmbed();
            break;
        }
        case XCB_DESTROY_NOTIFY:
            if (m_owner != XCB_WINDOW_NONE &&
                static_cast<const xcb_destroy_notify_event_t*>(message)->window == m_owner)
                m_host.recheckXEmbed();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    xcb_window_t selectionOwner() const {
        const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(m_connection, m_selection);
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(m_connection, cookie, nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return owner;
    }

    NotificationArea& m_host;
    xcb_connection_t* m_connection = nullptr;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_window_t m_owner = XCB_WINDOW_NONE;
};
#else
// Without X11 (Windows) the taskbar's notification area is always there, and Qt's answer fixes nothing.
class NotificationArea::XEmbedWatch {
  public:
    explicit XEmbedWatch(NotificationArea&) {}
    bool present() { return QSystemTrayIcon::isSystemTrayAvailable(); }
};
#endif

NotificationArea::NotificationArea() : m_xembed(std::make_unique<XEmbedWatch>(*this)) {
    m_xembedPresent = m_xembed->present();
    // A program on the offscreen platform has no desktop whose panel could show its items.
    const QString platform = QGuiApplication::platformName();
    const bool onScreen = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_busAvailable = onScreen && bus.isConnected();
    if (m_busAvailable) {
        m_serviceWatcher =
            new QDBusServiceWatcher(kWatcher, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    watcherOwnerChanged(newOwner);
                });
        bus.connect(kWatcher, kWatcherPath, kWatcher, QStringLiteral("StatusNotifierHostRegistered"), this,
                    SLOT(hostRegistered()));
        m_watcherPresent = bus.interface()->isServiceRegistered(kWatcher);
        if (m_watcherPresent) {
            // Asked once and waited for, so that the start-up knows whether the icons will be seen.
            QDBusMessage call = QDBusMessage::createMethodCall(
                kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"));
            call << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
            const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
            m_hostRegistered = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                               reply.arguments().first().value<QDBusVariant>().variant().toBool();
            // A host that was there before the program hears of each item as the watcher takes it; only a
            // watcher that comes up later may have its host still to come.
            if (m_hostRegistered)
                m_registrations.readsSettled();
        }
    }
    m_lastKind = kind();
}

NotificationArea::~NotificationArea() = default;

NotificationArea::Kind NotificationArea::kind() const {
    if (m_watcherPresent && m_hostRegistered)
        return Kind::StatusNotifier;
    if (m_xembedPresent)
        return Kind::XEmbed;
    return Kind::None;
}

bool NotificationArea::hostOpensOwnWindow() {
    return desktopIs("KDE") && windowSystemKeepsPlaces();
}

bool NotificationArea::hostShowsNoToolTips() {
    return desktopIs("GNOME") || desktopIs("UNITY");
}

void NotificationArea::watcherOwnerChanged(const QString& newOwner) {
    m_watcherPresent = !newOwner.isEmpty();
    m_itemShown = false;
    m_hostRegistered = false;
    if (m_watcherPresent) {
        m_registrations.watcherChanged();
        emit watcherAppeared();
        askHostRegistered();
    }
    m_xembedPresent = m_xembed->present();
    update();
}

void NotificationArea::askHostRegistered(int attempt) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, attempt](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                finished->deleteLater();
                if (!reply.isError() && reply.value().variant().toBool()) {
                    setHostRegistered(true);
                    return;
                }
                // A panel may own the watcher's name before it serves the watcher, and some never announce
                // their host: ask again for a while.
                if (m_watcherPresent && !m_hostRegistered && attempt < kHostQuestions)
                    QTimer::singleShot(500, this, [this, attempt] { askHostRegistered(attempt + 1); });
            });
}

void NotificationArea::hostRegistered() {
    setHostRegistered(true);
}

void NotificationArea::setHostRegistered(bool registered) {
    m_hostRegistered = registered && m_watcherPresent;
    update();
}

void NotificationArea::recheckXEmbed() {
    // A new tray has taken the selection, or the window of the one that had it is gone; another tray may
    // have taken it over in between.
    m_xembedPresent = m_xembed->present();
    m_xembedIconShown = false;
    update();
}

bool NotificationArea::iconShown() const {
    switch (kind()) {
    case Kind::StatusNotifier:
        return m_itemShown;
    case Kind::XEmbed:
        return m_xembedIconShown;
    default:
        return false;
    }
}

void NotificationArea::noteItemShown() {
    m_itemShown = true;
    update();
}

void NotificationArea::noteXEmbedIconShown() {
    m_xembedIconShown = true;
    update();
}

void NotificationArea::update() {
    const Kind now = kind();
    const bool shown = iconShown();
    const bool changed = now != m_lastKind;
    const bool seen = shown && !m_lastShown;
    m_lastKind = now;
    m_lastShown = shown;
    if (changed)
        emit kindChanged();
    if (seen)
        emit iconSeen();
}

} // namespace zentrel
