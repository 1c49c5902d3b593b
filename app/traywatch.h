#pragma once

#include "platform/trayhost.h"

#include <QObject>

class QTimer;

namespace zentrel {

// Tells when a notification area comes up after the program (a panel started later at logon): until
// then the host is asked once a second. The icons go to it by themselves.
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
    QTimer* m_timer;
};

} // namespace zentrel
