#pragma once

#include "tray/replybudget.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QAction;
class QDBusPendingCallWatcher;
class QTimer;

namespace zentrel {

class DBusMenuExporter;
class RegistrationQueue;

// One org.kde.StatusNotifierItem on a session-bus connection of its own, so that each icon has its own
// bus name and hosts list, place and remember each one apart by its Id. While shown it is registered
// with the status-notifier watcher, again whenever a watcher comes up, and again when the watcher drops
// it while it is still shown. Hidden, it gives up its bus name and hosts drop the item at once.
//
// The connection, opened at the first showing, stays open until the program ends, however often the
// item is hidden and shown again. Qt's bus thread may be handing on a message of a connection (a watcher
// that ends sends one to every connection that follows its signals, just as it makes the items hide) in
// the moment that the last handle of the connection goes: the connection is then freed while the event
// for that message still holds it, and that event, once done, sends one more event to the freed
// connection, which brings the bus thread down.
class StatusNotifierItem : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    static constexpr const char* kObjectPath = "/StatusNotifierItem";
    static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
    // A watcher that drops the item again and again gets it back this often in a row, after pauses of
    // one second doubled each time; a drop once the item has stayed registered for a minute starts anew.
    static constexpr int kRegistrationRetries = 5;
    static constexpr int kFirstRetryDelay = 1000;
    static constexpr int kSettledTime = 60000;

    // The items of the program register with the watcher in turn, through one queue.
    StatusNotifierItem(const QString& id, const QString& title, RegistrationQueue& registrations,
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    QString id() const { return m_id; }
    QString title() const { return m_title; }

    // number tells this showing apart from every other of the process's items, old and new, in the bus
    // names: a host that is slow to see an item go must not take a new one for it.
    void show(int number);
    void hide();
    bool isShown() const { return !m_serviceName.isEmpty(); }
    // The item's well-known bus name while shown.
    QString serviceName() const { return m_serviceName; }

    // Tells the watcher about the item, in its turn; the watcher may have come up after the item was shown.
    void registerWithWatcher();

    void setIcon(const QIcon& icon);
    QIcon icon() const { return m_icon; }
    void setToolTip(const QString& text);
    QString toolTip() const { return m_toolTip; }

    // The entries of the menu the item exports; without any, the item exports no menu and the host asks
    // for the program's own window through ContextMenu.
    void setMenu(const QList<QAction*>& actions);
    bool hasMenu() const { return !m_menuActions.isEmpty(); }

    // A click that a host asks for. A host, or any other client, may ask again and again faster than a
    // window can be shown: the requests of one kind that come while one waits for the event loop are
    // that one, at the last place asked for, so that a flood of them costs no more than the calls. The
    // call itself is answered before the request is carried out.
    enum class Request : unsigned { Activate = 1, ContextMenu = 2 };
    void request(Request request, const QPoint& position);

  signals:
    void activated(const QPoint& position);
    void contextMenuRequested(const QPoint& position);
    // The watcher has taken the item and a host has read it: the item is to be seen. Once for each
    // registration.
    void seen();
    // For the bus: the host reads the new value when it is told.
    void iconChanged();
    void toolTipChanged();
    // The title is offered only along with a tooltip: it comes and goes with the tooltip's text.
    void titleChanged();

  private slots:
    // The watcher's StatusNotifierItemUnregistered: the host has dropped an item, maybe this one.
    void watcherUnregistered(const QString& item);

  private:
    friend class RegistrationQueue;
    // The item's own connection, opened once; false when the bus cannot be reached.
    bool openConnection(int number);
    // The item's turn in the queue: the call goes to the watcher. False when the item is not shown.
    bool sendRegistration();
    void registrationAnswered();
    // A host, or anyone, asks for the item's properties.
    void propertiesRead();
    // Whether the watcher's list of items names this one.
    void checkRegistered();
    // Whether a watcher's name for an item (our bus name or connection, maybe with the object path)
    // is this item's.
    bool isNamedBy(const QString& item) const;
    void dropped();
    void exportMenu();

    QString m_id;
    QString m_title;
    ReplyBudget m_budget{*this};
    unsigned m_pendingRequests = 0;
    QPoint m_requestPosition;
    QIcon m_icon;
    QString m_toolTip;
    QList<QAction*> m_menuActions;
    QString m_serviceName;
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_connection;
    std::unique_ptr<DBusMenuExporter> m_menu;
    RegistrationQueue& m_registrations;
    // Holds what waits for the watcher while the item is shown; hiding the item ends all of it.
    std::unique_ptr<QObject> m_showing;
    QDBusPendingCallWatcher* m_registration = nullptr;
    QTimer* m_retry = nullptr;
    // Whether the item has been read since its registration went out, and the wait for that.
    bool m_read = false;
    QTimer* m_readWait = nullptr;
    // Whether the watcher took the item and it waits to be read to be seen.
    bool m_takenUnread = false;
    int m_retries = 0;
    QElapsedTimer m_registeredSince;
};

} // namespace zentrel
