#pragma once

#include "platform/trayhost.h"

#include <QObject>

namespace zentrel {

// Tells when a notification area comes up after the program (a panel started later at logon), as the
// watch of the notification area hears it: the status-notifier watcher's name taken on the bus, or the
// XEmbed tray's announcement on the display. Nothing runs while it waits. The icons go to the new tray
// by themselves.
class LateTrayWatch final : public QObject {
    Q_OBJECT

  public:
    LateTrayWatch(const TrayHost& host, QObject* parent);

    // Does nothing when the notification area is there already.
    void start();

  signals:
    void trayCame();

  private:
    void look();

    const TrayHost& m_host;
    bool m_waiting = false;
};

} // namespace zentrel
