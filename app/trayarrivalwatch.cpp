#include "app/trayarrivalwatch.h"

namespace zentrel {

TrayArrivalWatch::TrayArrivalWatch(const TrayHost& host, QObject* parent) : QObject(parent), m_host(host) {
    setObjectName(QStringLiteral("trayWatch"));
    connect(&m_host.area(), &NotificationArea::kindChanged, this, &TrayArrivalWatch::look);
    connect(&m_host.area(), &NotificationArea::iconSeen, this, [this] {
        if (m_started)
            emit iconSeen();
    });
}

void TrayArrivalWatch::start() {
    m_started = true;
    m_present = m_host.available();
}

void TrayArrivalWatch::look() {
    const bool present = m_host.available();
    if (!m_started)
        return;
    const bool was = m_present;
    m_present = present;
    // Another kind of notification area in place of the one there (a watcher beside an XEmbed tray, or
    // the tray left alone) takes the icons anew: it comes, as one after none.
    if (present)
        emit trayCame();
    else if (was)
        emit trayGone();
}

} // namespace zentrel
