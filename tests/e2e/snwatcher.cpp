// A stand-in for a KDE-style panel on a private session bus: it owns org.kde.StatusNotifierWatcher,
// declares a registered host, keeps the list of registered items and reads each item it takes, as a
// panel's watcher and host do. It logs
// "registered NAME TIME" for each item it takes, "dropped NAME TIME" and "forgot NAME TIME" for those it
// lets go. Options make it behave as the hosts that misbehave:
//   --answer-after MS   answers each registration MS ms after it came, as a desktop that is still starting
//   --drop N:MS         drops the Nth item it took MS ms later, once, and says so
//   --keep-dropping N   drops the Nth item it took 100 ms after each time it takes it, and says so
//   --forget N          answers the Nth registration without taking the item, once
//   --object-after MS   owns its name MS ms before its object is there, as a module daemon that loads
//                       its watcher
//   --no-read 1         reads none of the items it takes, as a watcher whose host is another process
//   --never-answer 1    never answers a registration and takes no item, as a panel that hangs
//   --read-every MS     reads each item it holds again every MS ms, as a host that keeps asking, so that
//                       calls to the items are always under way
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

void readItem(const QString& item) {
    QDBusMessage read = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    read << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Id");
    QDBusConnection::sessionBus().asyncCall(read);
}

void log(const char* what, const QString& item) {
    std::printf("%s %s %lld\n", what, qPrintable(item), QDateTime::currentMSecsSinceEpoch());
    std::fflush(stdout);
}

} // namespace

class Watcher : public QObject {
    Q_OBJECT
  public:
    QStringList items;
    int answerAfter = 0;
    int drop = 0;
    int dropAfter = 0;
    int keepDropping = 0;
    int forget = 0;
    int objectAfter = 0;
    bool read = true;
    bool neverAnswer = false;
    int readEvery = 0;
    // The registrations that came, and the items taken, counted from 1.
    int calls = 0;
    int taken = 0;
    QString keptDropping;
};

class WatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

  public:
    explicit WatcherAdaptor(Watcher* watcher) : QDBusAbstractAdaptor(watcher), m_watcher(watcher) {}

    QStringList registeredItems() const { return m_watcher->items; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

  public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        // An item names either its bus name or, with the sender's bus name, an object path.
        const QString item = service.startsWith(u'/') ? message.service() + service : service;
        if (m_watcher->neverAnswer) {
            message.setDelayedReply(true);
            log("unanswered", item);
            return;
        }
        if (m_watcher->answerAfter > 0) {
            message.setDelayedReply(true);
            QTimer::singleShot(m_watcher->answerAfter, this, [reply = message.createReply()] {
                QDBusConnection::sessionBus().send(reply);
            });
        }
        if (++m_watcher->calls == m_watcher->forget) {
            log("forgot", item);
            return;
        }
        if (m_watcher->items.contains(item))
            return;
        m_watcher->items.append(item);
        log("registered", item);
        emit StatusNotifierItemRegistered(item);
        // A panel's host reads each item it is told of.
        if (m_watcher->read)
            readItem(item);
        if (++m_watcher->taken == m_watcher->keepDropping)
            m_watcher->keptDropping = item;
        if (m_watcher->taken == m_watcher->drop)
            QTimer::singleShot(m_watcher->dropAfter, this, [this, item] { dropItem(item); });
        else if (item == m_watcher->keptDropping)
            QTimer::singleShot(100, this, [this, item] { dropItem(item); });
    }
    void RegisterStatusNotifierHost(const QString&) {}

  signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

  private:
    void dropItem(const QString& item) {
        if (m_watcher->items.removeAll(item) == 0)
            return;
        log("dropped", item);
        emit StatusNotifierItemUnregistered(item);
    }

    Watcher* m_watcher;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& option = arguments[i];
        const QStringList value = arguments[i + 1].split(u':');
        if (option == QLatin1String("--answer-after")) {
            watcher.answerAfter = value[0].toInt();
        } else if (option == QLatin1String("--drop") && value.size() == 2) {
            watcher.drop = value[0].toInt();
            watcher.dropAfter = value[1].toInt();
        } else if (option == QLatin1String("--keep-dropping")) {
            watcher.keepDropping = value[0].toInt();
        } else if (option == QLatin1String("--forget")) {
            watcher.forget = value[0].toInt();
        } else if (option == QLatin1String("--object-after")) {
            watcher.objectAfter = value[0].toInt();
        } else if (option == QLatin1String("--no-read")) {
            watcher.read = value[0] != QLatin1String("1");
        } else if (option == QLatin1String("--never-answer")) {
            watcher.neverAnswer = value[0] == QLatin1String("1");
        } else if (option == QLatin1String("--read-every")) {
            watcher.readEvery = value[0].toInt();
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(option));
            return 2;
        }
    }
    new WatcherAdaptor(&watcher);
    QTimer reading;
    if (watcher.readEvery > 0) {
        QObject::connect(&reading, &QTimer::timeout, &watcher, [&watcher] {
            for (const QString& item : std::as_const(watcher.items))
                readItem(item);
        });
        reading.start(watcher.readEvery);
    }
    const auto exportObject = [&bus, &watcher] {
        return bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher);
    };
    if ((watcher.objectAfter == 0 && !exportObject()) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "cannot own org.kde.StatusNotifierWatcher\n");
        return 1;
    }
    if (watcher.objectAfter > 0) {
        QTimer::singleShot(watcher.objectAfter, &app, [exportObject] {
            if (!exportObject())
                QCoreApplication::exit(1);
            log("object", QStringLiteral("/StatusNotifierWatcher"));
        });
    }
    std::printf("watching\n");
    std::fflush(stdout);
    return app.exec();
}

#include "snwatcher.moc"
