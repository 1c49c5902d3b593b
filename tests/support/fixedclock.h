#pragma once

#include "model/clock.h"

namespace zentrel {

// A clock that always answers the same day, so that no test depends on the machine's date.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(CalendarDate date) : m_date(date) {}
    CalendarDate today() const override { return m_date; }

  private:
    CalendarDate m_date;
};

} // namespace zentrel
