#include "app/calendarfollower.h"

#include "desktop/clockchangewatch.h"
#include "desktop/sleepwatch.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace zentrel {

CalendarFollower::CalendarFollower(const Clock& clock, QObject* parent)
    : QObject(parent), m_watch(clock), m_midnight(new QTimer(this)),
      m_clockChanges(new ClockChangeWatch(this)), m_sleep(new SleepWatch(this)) {
    setObjectName(QStringLiteral("calendarFollower"));
    m_midnight->setObjectName(QStringLiteral("midnight"));
    m_midnight->setSingleShot(true);
    // A coarse timer may fire a few percent of its interval early, minutes before midnight.
    m_midnight->setTimerType(Qt::PreciseTimer);
    connect(m_midnight, &QTimer::timeout, this, [this] {
        check();
        // Fired a moment early (the wall clock slewed): wait for the rest.
        if (!m_midnight->isActive())
            arm();
    });
    connect(m_clockChanges, &ClockChangeWatch::changed, this, &CalendarFollower::check);
    connect(m_sleep, &SleepWatch::resumed, this, &CalendarFollower::check);
}

CalendarFollower::~CalendarFollower() = default;

void CalendarFollower::start() {
    if (!m_watch.shownDay())
        takeUpToday();
}

void CalendarFollower::takeUpToday() {
    m_watch.shown();
    arm();
}

void CalendarFollower::arm() {
    const std::int64_t ms = m_watch.arm();
    m_midnight->start(static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max())));
}

void CalendarFollower::check() {
    switch (m_watch.check()) {
    case DayWatch::Action::None:
        return;
    case DayWatch::Action::Rearm:
        arm();
        return;
    case DayWatch::Action::Refresh:
        // The new day counts as taken up before it is shown, so that a reading that fails (a birth date
        // that is no date) is shown in an error box once, not at every check.
        takeUpToday();
        emit newDay();
        return;
    }
}

} // namespace zentrel
