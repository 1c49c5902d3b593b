#include "app/singleinstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace zentrel {

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
}

bool SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    const QString service = QString::fromLatin1(kService);
    bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    const QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kObjectPath),
                                                             service, QStringLiteral("ShowMainWindow"));
    bus.call(call, QDBus::Block, 5000);
    return false;
}

void SingleInstance::setShowMainWindow(std::function<void()> show) {
    m_show = std::move(show);
    if (m_pending && m_show) {
        m_pending = false;
        m_show();
    }
}

void SingleInstance::ShowMainWindow() {
    if (m_show)
        m_show();
    else
        m_pending = true;
}

} // namespace zentrel
