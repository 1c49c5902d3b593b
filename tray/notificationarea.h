#pragma once

#include "tray/registrationqueue.h"

#include <QObject>

#include <memory>

class QDBusServiceWatcher;

namespace zentrel {

// Exists so that the tray icons can follow the panels: which notification area the session has, a
// status-notifier watcher on the session bus (with a host that shows its items) or an XEmbed system tray
// on the X display, followed as it comes and goes. Panels start after the program at many logons and are
// restarted while it runs, so the answer is never taken once and kept.
class NotificationArea : public QObject {
    Q_OBJECT

  public:
    enum class Kind { None, StatusNotifier, XEmbed };

    // Made once an application object exists, by the tray host that the program gives its windows.
    NotificationArea();
    ~NotificationArea() override;

    // How long the program's icons may take to be seen once they are offered: a watcher may answer only
    // once its desktop is up, seconds later, and a tray docks at once.
    static constexpr int kShowBound = 10000;

    Kind kind() const;
    bool available() const { return kind() != Kind::None; }
    // Whether one of the program's icons has been seen in this notification area: a status-notifier item
    // that the watcher took and a host read, or an XEmbed icon that a tray embedded. A watcher or tray
    // that takes the program's calls and shows nothing counts as no notification area to the user.
    bool iconShown() const;
    // A status-notifier item of the program has been taken and read, or an XEmbed icon embedded.
    void noteItemShown();
    void noteXEmbedIconShown();
    bool watcherPresent() const { return m_watcherPresent; }
    // Whether status-notifier items can be offered at all: a session bus, and a screen to be seen on.
    bool busAvailable() const { return m_busAvailable; }

    // A new number for the bus names of an item being shown; the program's icons all follow this one
    // watch, so it numbers their showings across the program.
    int takeItemNumber() { return ++m_itemNumbers; }
    // The program's items take turns to register with the watcher, in the order they ask.
    RegistrationQueue& registrations() { return m_registrations; }

    // Hosts known to ask the program for its own window (ContextMenu), where the popup can stand at its
    // place; every other host is given a menu. Plasma's host is known by the desktop's name; on Wayland,
    // where no window keeps a place, it gets the menu too, and shows it at the icon.
    static bool hostOpensOwnWindow();
    // Hosts that never show an item's tooltip.
    static bool hostShowsNoToolTips();

  signals:
    void kindChanged();
    // A watcher came up (a panel started or restarted): shown items register with it again.
    void watcherAppeared();
    // The first icon seen in this notification area.
    void iconSeen();

  private slots:
    // The watcher's signal StatusNotifierHostRegistered.
    void hostRegistered();

  private:
    void watcherOwnerChanged(const QString& newOwner);
    void askHostRegistered(int attempt = 1);
    void setHostRegistered(bool registered);
    void recheckXEmbed();
    void update();

    class XEmbedWatch;
    std::unique_ptr<XEmbedWatch> m_xembed;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
    bool m_busAvailable = false;
    bool m_watcherPresent = false;
    bool m_hostRegistered = false;
    bool m_xembedPresent = false;
    // Whether an item was seen since the watcher came, an XEmbed icon since the tray came, and whether
    // the last look found one shown in the notification area of the present kind.
    bool m_itemShown = false;
    bool m_xembedIconShown = false;
    bool m_lastShown = false;
    Kind m_lastKind = Kind::None;
    int m_itemNumbers = 0;
    RegistrationQueue m_registrations;
};

} // namespace zentrel
