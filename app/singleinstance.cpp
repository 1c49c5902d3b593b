#include "app/singleinstance.h"

#include "desktop/windowfront.h"

#include <QCoreApplication>
#include <QMetaObject>
#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#endif

namespace zentrel {

// On Windows the claim is made without a bus (singleinstance_win.cpp).
#ifndef Q_OS_WIN
namespace {

// Whether the process is a copy of this program, by the name of the file it runs (a copy that was
// updated while it ran runs a file that is gone). Where that cannot be told, it is taken to be one, so
// that the user hears of the trouble rather than getting a second copy.
bool runsThisProgram(uint pid) {
    if (pid == 0)
        return true;
    QString file = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (file.isEmpty())
        return true;
    file.remove(QStringLiteral(" (deleted)"));
    return QFileInfo(file).fileName() == QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
}

bool SingleInstance::own() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QString::fromLatin1(kService), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    return false;
}

SingleInstance::Claim SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || own())
        return Claim::Run;
    const QString service = QString::fromLatin1(kService);
    // The launcher's token lets the running program's window take the focus; the calls arrive in order.
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty()) {
        QDBusMessage offer = QDBusMessage::createMethodCall(
            service, QString::fromLatin1(kObjectPath), service, QStringLiteral("ProvideXdgActivationToken"));
        offer << token;
        bus.call(offer, QDBus::NoBlock);
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kObjectPath),
                                                             service, QStringLiteral("ShowMainWindow"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Claim::Shown;
    // The owner may just have ended: then this start is the one.
    if (own())
        return Claim::Run;
    const QDBusReply<uint> pid = bus.interface()->servicePid(service);
    if (pid.isValid() && !runsThisProgram(pid.value()))
        return Claim::Run;
    const QString process = pid.isValid() ? QStringLiteral(" (process %1)").arg(pid.value()) : QString();
    const QDBusError error(reply);
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout)
        m_problem = QStringLiteral("Zentrel is already running%1 but does not answer, so its window cannot "
                                   "be shown; end that copy and start Zentrel again")
                        .arg(process);
    else
        m_problem = QStringLiteral("Zentrel is already running%1 but could not show its window: %2")
                        .arg(process, error.message().isEmpty() ? error.name() : error.message());
    return Claim::Unanswered;
}
#endif

void SingleInstance::setShowMainWindow(std::function<void()> show) {
    m_show = std::move(show);
    if (m_pending && m_show) {
        m_pending = false;
        m_show();
    }
}

void SingleInstance::ShowMainWindow() {
    m_budget.mayAnswer();
    if (m_showQueued)
        return;
    m_showQueued = true;
    QMetaObject::invokeMethod(this, &SingleInstance::show, Qt::QueuedConnection);
}

void SingleInstance::show() {
    m_showQueued = false;
    if (m_show)
        m_show();
    else
        m_pending = true;
}

void SingleInstance::ProvideXdgActivationToken(const QString& token) {
    offerActivationToken(token);
}

} // namespace zentrel
