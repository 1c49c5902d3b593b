#pragma once

#include "model/calendardate.h"
#include "model/clock.h"

#include <cstdint>
#include <optional>

namespace zentrel {

// Decides when today's reading has to be shown again because the calendar moved on: at local midnight,
// after the machine slept, after the wall clock was set or the time zone changed. Days are calendar
// days of the zone in force, never periods of 24 hours, so a day of 23 or 25 hours around a change of
// summer time ends at its own midnight.
class DayWatch {
  public:
    enum class Action {
        // Nothing changed, or nothing is shown yet.
        None,
        // Still the same day, but the moment of the next midnight is not where the timer waits for it.
        Rearm,
        // The day shown is no longer today: show today's reading, then call shown() and arm().
        Refresh,
    };

    explicit DayWatch(const Clock& clock) : m_clock(clock) {}

    // Today's reading has just been shown.
    void shown();
    std::optional<CalendarDate> shownDay() const { return m_shown; }

    // Milliseconds from now to the first moment of the next local day, for a timer that counts on the
    // monotonic clock; remembers how the two clocks stand, so that check() can tell when they part.
    std::int64_t arm();

    // Called when the midnight timer fires, after a resume, and when the clock or the zone may have
    // changed.
    Action check() const;

    // The first wall-clock moment after `from` whose local date is another than the date at `from`.
    std::int64_t nextDayStart(std::int64_t from) const;

    // More than this between how far the wall clock and the monotonic clock went means the wall clock was
    // set or the machine slept; less is the network time service's gentle slewing.
    static constexpr std::int64_t kJumpToleranceMs = 1000;

  private:
    const Clock& m_clock;
    std::optional<CalendarDate> m_shown;
    // The wall clock minus the monotonic clock when the timer was armed.
    std::int64_t m_armedOffset = 0;
    std::int64_t m_armedDayStart = 0;
    bool m_armed = false;
};

} // namespace zentrel
