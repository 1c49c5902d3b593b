#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;

namespace zentrel {

class NotificationArea;
class StatusNotifierItem;

// TTrayIcon2 keeps the component name that its objectName carries; the file is named after its role.
// One icon in the notification area, in whichever kind the session has, followed as panels come and go:
// a StatusNotifierItem of its own while a status-notifier watcher runs, else an XEmbed icon through Qt
// (clicked on release over it, its tooltip shown as plain text: XEmbedIconFilter).
// Never both at once, so that a host that converts XEmbed icons shows no second set. The icon and the
// tooltip are handed on only when they change, so that flashing once a second costs next to nothing.
class TTrayIcon2 : public QObject {
    Q_OBJECT

  public:
    static constexpr int kToolTipLength = 62;

    // id and title name the item for hosts that list, place and remember items apart.
    TTrayIcon2(NotificationArea& area, const QString& id, const QString& title, QObject* parent = nullptr);
    ~TTrayIcon2() override;

    bool Active() const { return m_active; }
    void setActive(bool active);

    // The picture is copied; the caller may drop its own right away. iconKey names the picture so that
    // assigning the same one again does nothing.
    void setIcon(const QIcon& icon, const QString& iconKey);
    QString iconKey() const { return m_iconKey; }

    // Keeps the first 62 characters.
    void setToolTip(const QString& text);
    QString ToolTip() const { return m_toolTip; }

    // The menu that hosts showing only menus of their own get; hosts that ask for the program's window
    // and XEmbed trays get the right click instead. Where the host shows no tooltips the tooltip's text
    // comes first in it, as an entry that does nothing.
    void setHostMenu(QMenu* menu);

    // The item offered to status-notifier hosts, null where there is no session bus.
    StatusNotifierItem* statusNotifierItem() const { return m_item.get(); }

  signals:
    void OnClick();
    void OnRightClick(const QPoint& cursor);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow();
    void xembedActivated(QSystemTrayIcon::ActivationReason reason);

    NotificationArea& m_area;
    std::unique_ptr<StatusNotifierItem> m_item;
    std::unique_ptr<QSystemTrayIcon> m_xembed;
    std::unique_ptr<QAction> m_toolTipEntry;
    bool m_active = false;
    // An XEmbed icon waits for the event loop to dock.
    bool m_dockPending = false;
    QIcon m_icon;
    QString m_iconKey;
    QString m_toolTip;
};

} // namespace zentrel
