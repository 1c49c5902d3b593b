/*
 * Emits trayCame at most once per start() that found no tray, at the first kindChanged with one
 * available.
 */
#include "app/traywatch.h"

namespace zentrel {

LateTrayWatch::LateTrayWatch(const TrayHost& host, QObject* parent) : QObject(parent), m_host(host) {
    setObjectName(QStringLiteral("trayWatch"));
    connect(&m_host.area(), &NotificationArea::kindChanged, this, &LateTrayWatch::look);
}

void LateTrayWatch::start() {
    m_waiting = !m_host.available();
}

void LateTrayWatch::look() {
    if (!m_waiting || !m_host.available())
        return;
    // Cleared before emitting, so a nested look() returns early.
    m_waiting = false;
    emit trayCame();
}

} // namespace zentrel
