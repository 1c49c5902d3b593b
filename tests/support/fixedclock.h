#pragma once

#include "model/clock.h"

namespace zentrel {

// A clock that always answers the same day, so that no test depends on the machine's date; its wall and
// monotonic clocks stand still, and only setToday moves it on.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(CalendarDate date) : m_date(date) {}
    CalendarDate today() const override { return m_date; }
    std::int64_t wallMs() const override { return 0; }
    std::int64_t monotonicMs() const override { return 0; }
    CalendarDate dateAt(std::int64_t) const override { return m_date; }
    void setToday(CalendarDate date) { m_date = date; }

  private:
    CalendarDate m_date;
};

} // namespace zentrel
