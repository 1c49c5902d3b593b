/*
 * Compares the area's availability at each kindChanged with the last one recorded and signals only
 * a difference, once start() has recorded the first.
 */
#include "app/trayarrivalwatch.h"

namespace zentrel {

TrayArrivalWatch::TrayArrivalWatch(const TrayHost& host, QObject* parent) : QObject(parent), m_host(host) {
    setObjectName(QStringLiteral("trayWatch"));
    connect(&m_host.area(), &NotificationArea::kindChanged, this, &TrayArrivalWatch::look);
}

void TrayArrivalWatch::start() {
    m_started = true;
    m_present = m_host.available();
}

void TrayArrivalWatch::look() {
    const bool present = m_host.available();
    if (!m_started || present == m_present)
        return;
    // Stored before emitting, so a nested look() sees no change.
    m_present = present;
    if (present)
        emit trayCame();
    else
        emit trayGone();
}

} // namespace zentrel
