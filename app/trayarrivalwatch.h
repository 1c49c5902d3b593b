#pragma once

#include "tray/trayhost.h"

#include <QObject>

namespace zentrel {

// Exists so that the program is never left with nothing on screen: it tells whenever the last
// notification area goes away (a panel that ends or restarts), whenever one comes up after none was
// there (a panel started later at logon, or again) or another kind takes the place of the one there,
// and when an icon of the program has been seen in it, as the watch of the notification area hears it.
// Nothing runs while it waits. The icons follow the notification area by themselves.
class TrayArrivalWatch final : public QObject {
    Q_OBJECT

  public:
    TrayArrivalWatch(const TrayHost& host, QObject* parent);

    // Takes the notification area as it is now; only changes from then on are told.
    void start();

  signals:
    void trayCame();
    void trayGone();
    void iconSeen();

  private:
    void look();

    const TrayHost& m_host;
    bool m_started = false;
    bool m_present = false;
};

} // namespace zentrel
