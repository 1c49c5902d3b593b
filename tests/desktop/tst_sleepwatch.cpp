/*
 * Runs SleepWatch on a private D-Bus daemon and checks that it emits resumed for
 * PrepareForSleep(false) from the owner of org.freedesktop.login1, but not for
 * PrepareForSleep(true) or for the same signal from another sender. The set-up opens two named
 * connections, "logind", which owns that name, and "other", which does not. Each test puts its
 * watch on a third, and announce picks the sender by connection name, so the set-up must have
 * succeeded first.
 */
#include "desktop/sleepwatch.h"

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>

using namespace zentrel;

// A bus of the test's own, with a stand-in for logind on it, so that nothing depends on the machine's
// system bus.
class TestSleepWatch : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void wakeUpIsTold();
    void onlyLogindIsHeard();

  private:
    void announce(const QString& connectionName, bool sleeping);

    QProcess m_bus;
    QString m_address;
};

void TestSleepWatch::initTestCase() {
    // With --nofork the daemon stays the direct child of m_bus, so the kill in cleanupTestCase
    // reaches it; the address goes to standard output, where readLine picks it up.
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    QVERIFY2(m_bus.waitForStarted(), "dbus-daemon is not installed");
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QDBusConnection logind = QDBusConnection::connectToBus(m_address, QStringLiteral("logind"));
    QVERIFY(logind.isConnected());
    QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    // The temporary is only a handle: the connection stays registered under "other" until
    // disconnectFromBus, so announce can find it by name.
    QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("other")).isConnected());
}

void TestSleepWatch::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    QDBusConnection::disconnectFromBus(QStringLiteral("watch"));
    m_bus.kill();
    m_bus.waitForFinished();
}

void TestSleepWatch::announce(const QString& connectionName, bool sleeping) {
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                                      QStringLiteral("PrepareForSleep"));
    message << sleeping;
    QVERIFY(QDBusConnection(connectionName).send(message));
}

void TestSleepWatch::wakeUpIsTold() {
    SleepWatch watch(nullptr, QDBusConnection::connectToBus(m_address, QStringLiteral("watch")));
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    announce(QStringLiteral("logind"), true);
    // Going to sleep is no news; waking up is.
    QTest::qWait(200);
    QCOMPARE(resumed.size(), 0);
    announce(QStringLiteral("logind"), false);
    QTRY_COMPARE(resumed.size(), 1);
}

void TestSleepWatch::onlyLogindIsHeard() {
    SleepWatch watch(nullptr, QDBusConnection::connectToBus(m_address, QStringLiteral("watch")));
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    // The value false would count as a wake-up if the sender were ignored. The later signal from
    // "logind" shows that the watch was listening, so the zero before it means something.
    announce(QStringLiteral("other"), false);
    QTest::qWait(200);
    QCOMPARE(resumed.size(), 0);
    announce(QStringLiteral("logind"), false);
    QTRY_COMPARE(resumed.size(), 1);
}

QTEST_GUILESS_MAIN(TestSleepWatch)
#include "tst_sleepwatch.moc"
