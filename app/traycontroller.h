#pragma once

#include "app/controllerwindows.h"
#include "install/firstruninstaller.h"
#include "tray/trayhost.h"
#include "ui/session.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace zentrel {

class CalendarFollower;
class HandlerGuard;
class HostMenu;
class TrayArrivalWatch;
class TTrayIcon2;
class UntouchedWindow;

// TForm1 keeps the component name that its objectName carries; the file is named after its role.
// The hidden controller: the program's main form, never seen. It owns the three tray icons, starts the
// program from its one-shot timer, keeps the icons on today's reading, flashes them at extreme levels
// and opens the main window or the tray popup when an icon is clicked.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    TForm1(Session& session, ControllerWindows& windows, FirstRunInstaller& installer,
           const TrayHost& trayHost, const HandlerGuard& guard);
    ~TForm1() override;

    TTrayIcon2* TrayIcon21() const { return m_trayIcons[0]; }
    TTrayIcon2* TrayIcon22() const { return m_trayIcons[1]; }
    TTrayIcon2* TrayIcon23() const { return m_trayIcons[2]; }
    TTrayIcon2* trayIcon(int cycle) const { return m_trayIcons[cycle]; }

    // Timer1 is gone once the start-up has taken the settings path.
    QTimer* Timer1() const { return m_timer1; }
    QTimer* Timer2() const { return m_timer2; }
    QTimer* Timer3() const { return m_timer3; }
    QTimer* Timer4() const { return m_timer4; }

    const QString& EmotionalIconName() const { return m_iconNames[0]; }
    const QString& IntellectualIconName() const { return m_iconNames[1]; }
    const QString& iconName(int cycle) const { return m_iconNames[cycle]; }

    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void TrayIconClick();
    void TrayIconRightClick();
    void UpdateTrayIcons();

    // Both Close actions end the program through this: the icons leave the notification area first.
    void switchTrayIconsOff();

  private:
    void settingsPath();
    void firstRunPath();
    void showFallbackWindow();
    // The wait, bounded, for an icon to be seen in a notification area that is there.
    void awaitIcons();
    void iconWaitOver();
    void readToday();
    void followNewDay();
    // The icon of that name, read once for all three tray icons and every flash.
    const QIcon& loadedIcon(const QString& name);
    void showIcon(int cycle, const QString& name);
    int percent(int cycle) const;

    Session& m_session;
    ControllerWindows& m_windows;
    FirstRunInstaller& m_installer;
    const TrayHost& m_trayHost;
    TTrayIcon2* m_trayIcons[3] = {};
    QPointer<QTimer> m_timer1;
    QTimer* m_timer2 = nullptr;
    QTimer* m_timer3 = nullptr;
    QTimer* m_timer4 = nullptr;
    QTimer* m_iconWait = nullptr;
    TrayArrivalWatch* m_trayWatch = nullptr;
    CalendarFollower* m_calendar = nullptr;
    // The main window as shown for want of a tray (none there, or none showing an icon), at start-up or
    // when the last one went, until the user touches it.
    std::unique_ptr<UntouchedWindow> m_fallbackWindow;
    std::unique_ptr<HostMenu> m_hostMenu;
    QString m_iconNames[3];
    // Flashing shows the same few icons every second: each is read once.
    QHash<QString, QIcon> m_loadedIcons;
};

} // namespace zentrel
