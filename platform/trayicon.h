#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace zentrel {

// TTrayIcon2 keeps the component name that its objectName carries; the file is named after its role.
// One icon in the notification area. Works with both kinds of tray Qt knows on Linux: the XEmbed tray
// and StatusNotifierItem hosts. The icon and the tooltip are handed to the tray only when they change,
// so that flashing once a second costs next to nothing and does not make a panel redraw.
class TTrayIcon2 : public QObject {
    Q_OBJECT

  public:
    static constexpr int kToolTipLength = 62;

    explicit TTrayIcon2(QObject* parent = nullptr);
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

    // A menu for hosts that show only a menu of their own and never hand a right click to the program.
    void setHostMenu(QMenu* menu);

  signals:
    void OnClick();
    void OnRightClick(const QPoint& cursor);

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_active = false;
    QString m_iconKey;
    QString m_toolTip;
};

} // namespace zentrel
