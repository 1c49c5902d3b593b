// Logs, on the session bus, every signal by which a tray item tells its host that it is there or has
// changed, with the wall-clock time in microseconds, so that a start-up can be timed to the last of them:
//   SIGNAL SENDER MICROSECONDS
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <chrono>
#include <cstdio>

class SignalLog : public QObject {
    Q_OBJECT

  public slots:
    void seen(const QDBusMessage& message) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf(
            "%s %s %lld\n", qPrintable(message.member()), qPrintable(message.service()),
            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(stdout);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    SignalLog log;
    const struct {
        const char* interface;
        const char* name;
    } signalsToLog[] = {
        {"org.kde.StatusNotifierWatcher", "StatusNotifierItemRegistered"},
        {"org.kde.StatusNotifierItem", "NewIcon"},
        {"org.kde.StatusNotifierItem", "NewToolTip"},
        {"org.kde.StatusNotifierItem", "NewTitle"},
        {"org.kde.StatusNotifierItem", "NewStatus"},
    };
    for (const auto& signal : signalsToLog) {
        // QtDBus connects signals by slot signature only.
        if (!bus.connect(QString(), QString(), QString::fromLatin1(signal.interface),
                         QString::fromLatin1(signal.name), &log, SLOT(seen(QDBusMessage)))) {
            std::fprintf(stderr, "cannot listen to %s\n", signal.name);
            return 1;
        }
    }
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}

#include "snisignals.moc"
