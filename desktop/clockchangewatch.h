#pragma once

#include <QObject>

class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;

namespace zentrel {

// Tells when the calendar day may have moved other than by time passing: the wall clock was set (by hand
// or by the network time service), the machine woke up, or the local time zone was changed. On Linux the
// kernel and the file system say so as it happens, and on Windows the system's broadcast does; nothing
// runs in between. Elsewhere the watch tells once a second, and whoever listens compares the clocks.
class ClockChangeWatch : public QObject {
    Q_OBJECT

  public:
    // Watches the system's zone file, /etc/localtime; a test names a link or file of its own.
    explicit ClockChangeWatch(QObject* parent = nullptr, const QString& zoneFile = QString());
    ~ClockChangeWatch() override;

    // Whether changes are told as they happen rather than once a second.
    bool toldAsTheyHappen() const { return m_timerFd >= 0 || m_toldBySystem; }

  signals:
    void changed();

  private:
    void armTimer();
    void timerReady();
    void watchZoneFiles();

    // A wall-clock timer set far ahead that the kernel cancels whenever the wall clock is set.
    int m_timerFd = -1;
    QSocketNotifier* m_timerNotifier = nullptr;
    QString m_zoneFile;
    QString m_zoneFolder;
    QFileSystemWatcher* m_zoneFiles = nullptr;
    QTimer* m_tick = nullptr;
    // Windows' WM_TIMECHANGE, which also comes when the time zone is set.
    bool m_toldBySystem = false;
};

} // namespace zentrel
