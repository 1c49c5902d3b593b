#pragma once

#include "platform/trayhost.h"

#include <QObject>

#include <array>

class QTimer;

namespace zentrel {

class TTrayIcon2;

// A notification area that comes up after the program (a panel started later at logon) gets the icons
// as soon as it is there: until then the host is asked once a second, and then the icons that are
// switched on are handed to it again.
class LateTrayWatch final : public QObject {
  public:
    LateTrayWatch(const TrayHost& host, const std::array<TTrayIcon2*, 3>& icons, QObject* parent);

    // Does nothing when the notification area is there already.
    void start();

  private:
    void look();

    const TrayHost& m_host;
    std::array<TTrayIcon2*, 3> m_icons;
    QTimer* m_timer;
};

} // namespace zentrel
