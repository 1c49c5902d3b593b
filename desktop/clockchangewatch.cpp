#include "desktop/clockchangewatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_WIN
#include "desktop/systemnotices_win.h"
#endif

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#endif

namespace zentrel {

namespace {

#ifdef Q_OS_LINUX
// How far ahead the timer is set: it is there to be cancelled, not to expire.
constexpr std::time_t kTimerAheadSeconds = 366 * 24 * 3600;
#endif

} // namespace

ClockChangeWatch::ClockChangeWatch(QObject* parent, const QString& zoneFile) : QObject(parent) {
    setObjectName(QStringLiteral("clockChanges"));
    // The local zone is a link that setting the zone replaces (or, on some systems, a copy that is written
    // over); the folder's watch sees the replacement, the file's the writing.
    m_zoneFile = zoneFile.isEmpty() ? QStringLiteral("/etc/localtime") : zoneFile;
    m_zoneFolder = QFileInfo(m_zoneFile).absolutePath();
#ifdef Q_OS_LINUX
    m_timerFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        armTimer();
        m_timerNotifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_timerNotifier, &QSocketNotifier::activated, this, &ClockChangeWatch::timerReady);
        m_zoneFiles = new QFileSystemWatcher(this);
        watchZoneFiles();
        connect(m_zoneFiles, &QFileSystemWatcher::directoryChanged, this, [this] {
            watchZoneFiles();
            emit changed();
        });
        connect(m_zoneFiles, &QFileSystemWatcher::fileChanged, this, [this] {
            watchZoneFiles();
            emit changed();
        });
        return;
    }
#endif
#ifdef Q_OS_WIN
    auto* notices = new SystemNotices(this);
    if (notices->listening()) {
        m_toldBySystem = true;
        connect(notices, &SystemNotices::clockSet, this, &ClockChangeWatch::changed);
        return;
    }
    delete notices;
#endif
    m_tick = new QTimer(this);
    m_tick->setObjectName(QStringLiteral("clockCheck"));
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &ClockChangeWatch::changed);
    m_tick->start();
}

ClockChangeWatch::~ClockChangeWatch() {
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0) {
        delete m_timerNotifier;
        ::close(m_timerFd);
    }
#endif
}

void ClockChangeWatch::armTimer() {
#ifdef Q_OS_LINUX
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec ahead{};
    ahead.it_value.tv_sec = now.tv_sec + kTimerAheadSeconds;
    timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &ahead, nullptr);
#endif
}

void ClockChangeWatch::timerReady() {
#ifdef Q_OS_LINUX
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_timerFd, &expirations, sizeof expirations);
    if (got < 0 && errno == EAGAIN)
        return;
    // Cancelled (the clock was set; the kernel counts a wake-up from suspend as that too) or, a year on,
    // expired: set it ahead again, and say so only when the clock moved.
    const bool cancelled = got < 0 && errno == ECANCELED;
    armTimer();
    if (cancelled)
        emit changed();
#endif
}

void ClockChangeWatch::watchZoneFiles() {
#ifdef Q_OS_LINUX
    if (!m_zoneFiles->directories().contains(m_zoneFolder) && QFileInfo(m_zoneFolder).isDir())
        m_zoneFiles->addPath(m_zoneFolder);
    // Taken anew each time: after the link was replaced, the watch still follows the zone it named.
    if (m_zoneFiles->files().contains(m_zoneFile))
        m_zoneFiles->removePath(m_zoneFile);
    if (QFileInfo::exists(m_zoneFile))
        m_zoneFiles->addPath(m_zoneFile);
#endif
}

} // namespace zentrel
