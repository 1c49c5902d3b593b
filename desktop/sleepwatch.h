#pragma once

#include <QDBusConnection>
#include <QObject>

namespace zentrel {

// Tells when the machine wakes from suspend, as logind announces it on the system bus (on Windows, as the
// system broadcasts it to every window). Where there is no system bus or no logind nothing is ever told;
// the clocks' comparison finds the wake-up a moment later.
class SleepWatch : public QObject {
    Q_OBJECT

  public:
    // Listens on the system bus; a test hands in a bus of its own.
    explicit SleepWatch(QObject* parent = nullptr, QDBusConnection bus = QDBusConnection::systemBus());

  signals:
    void resumed();

  private slots:
    // logind's PrepareForSleep: true before the machine sleeps, false once it is awake again.
    void prepareForSleep(bool sleeping);
};

} // namespace zentrel
