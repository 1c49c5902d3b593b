#pragma once

#include "model/calendardate.h"

#include <ctime>

namespace zentrel {

// Where "today" comes from. The program asks the local clock; tests hand in a fixed day.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual CalendarDate today() const = 0;
};

class SystemClock final : public Clock {
  public:
    CalendarDate today() const override;

    // The local calendar date at a moment: only the date counts, never the time of day,
    // so daylight-saving changes cannot move a day count.
    static CalendarDate localDateAt(std::time_t moment);
};

} // namespace zentrel
