#pragma once

#include "model/daywatch.h"

#include <QObject>

class QTimer;

namespace zentrel {

class ClockChangeWatch;
class SleepWatch;

// Keeps the reading on the calendar's day between the hourly refreshes: it tells newDay at local
// midnight, after the machine woke up, and when the wall clock was set or the time zone changed the day.
// While the day stays the same it tells nothing, and between such moments it does not run at all.
class CalendarFollower : public QObject {
    Q_OBJECT

  public:
    CalendarFollower(const Clock& clock, QObject* parent);
    ~CalendarFollower() override;

    // The first reading of today has been shown: from now on, watch for the end of each day. Later
    // readings change nothing here, so that each new day is told once, whoever read it first.
    void start();

  signals:
    void newDay();

  private:
    void check();
    void arm();
    void takeUpToday();

    DayWatch m_watch;
    // Waits for midnight on the monotonic clock; re-armed when the wall clock and the monotonic clock
    // part or the zone moves midnight.
    QTimer* m_midnight;
    ClockChangeWatch* m_clockChanges;
    SleepWatch* m_sleep;
};

} // namespace zentrel
