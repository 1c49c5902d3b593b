#pragma once

#include "tray/replybudget.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QAction;

namespace zentrel {

class DBusMenuExporter;

// One org.kde.StatusNotifierItem on a session-bus connection of its own, so that each icon has its own
// bus name and hosts list, place and remember each one apart by its Id. While shown it is registered
// with the status-notifier watcher, again whenever a watcher comes up. Hidden, the connection is closed
// and hosts drop the item at once.
class StatusNotifierItem : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    static constexpr const char* kObjectPath = "/StatusNotifierItem";
    static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";

    StatusNotifierItem(const QString& id, const QString& title, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    QString id() const { return m_id; }
    QString title() const { return m_title; }

    // number tells this showing apart from every other of the process's items, old and new, in the bus
    // names: a host that is slow to see an item go must not take a new one for it.
    void show(int number);
    void hide();
    bool isShown() const { return m_connection != nullptr; }
    // The item's well-known bus name while shown.
    QString serviceName() const { return m_serviceName; }

    // Tells the watcher about the item; the watcher may have come up after the item was shown.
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
    // For the bus: the host reads the new value when it is told.
    void iconChanged();
    void toolTipChanged();

  private:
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
};

} // namespace zentrel
