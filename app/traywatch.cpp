#include "app/traywatch.h"

#include <QTimer>

namespace zentrel {

LateTrayWatch::LateTrayWatch(const TrayHost& host, QObject* parent)
    : QObject(parent), m_host(host), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("trayWatch"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &LateTrayWatch::look);
}

void LateTrayWatch::start() {
    if (!m_host.available())
        m_timer->start();
}

void LateTrayWatch::look() {
    if (!m_host.available())
        return;
    m_timer->stop();
    emit trayCame();
}

} // namespace zentrel
