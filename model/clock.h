#pragma once

#include "model/calendardate.h"

#include <cstdint>
#include <ctime>

namespace zentrel {

// Where "today" comes from. The program asks the local clock; tests hand in a fixed day or a clock of
// their own with a time zone.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual CalendarDate today() const = 0;
    // Milliseconds since 1970 UTC on the wall clock, which the user or the network may set at any time.
    virtual std::int64_t wallMs() const = 0;
    // Milliseconds on a clock that only runs forward and stands still while the machine sleeps.
    virtual std::int64_t monotonicMs() const = 0;
    // The local calendar date at a wall-clock moment, in the time zone in force now.
    virtual CalendarDate dateAt(std::int64_t wallMs) const = 0;
};

class SystemClock final : public Clock {
  public:
    CalendarDate today() const override;
    std::int64_t wallMs() const override;
    std::int64_t monotonicMs() const override;
    CalendarDate dateAt(std::int64_t wallMs) const override;

    // The local calendar date at a moment: only the date counts, never the time of day,
    // so daylight-saving changes cannot move a day count.
    static CalendarDate localDateAt(std::time_t moment);
};

} // namespace zentrel
