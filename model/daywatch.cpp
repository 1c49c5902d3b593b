#include "model/daywatch.h"

#include <cstdlib>

namespace zentrel {

namespace {

constexpr std::int64_t kHourMs = 3600 * 1000;

} // namespace

void DayWatch::shown() {
    m_shown = m_clock.today();
}

std::int64_t DayWatch::nextDayStart(std::int64_t from) const {
    const CalendarDate day = m_clock.dateAt(from);
    // Step an hour at a time to the first hour that lies in another day (no local day lasts more than a
    // few hours beyond 24, and a zone that skips a day lands past it), then halve the last hour down
    // to the millisecond.
    std::int64_t before = from;
    std::int64_t after = from + kHourMs;
    for (int hours = 1; m_clock.dateAt(after) == day && hours < 24 * 3; ++hours) {
        before = after;
        after += kHourMs;
    }
    while (after - before > 1) {
        const std::int64_t middle = before + (after - before) / 2;
        if (m_clock.dateAt(middle) == day)
            before = middle;
        else
            after = middle;
    }
    return after;
}

std::int64_t DayWatch::arm() {
    const std::int64_t wall = m_clock.wallMs();
    m_armedOffset = wall - m_clock.monotonicMs();
    m_armedDayStart = nextDayStart(wall);
    m_armed = true;
    return m_armedDayStart - wall;
}

DayWatch::Action DayWatch::check() const {
    if (!m_shown)
        return Action::None;
    const std::int64_t wall = m_clock.wallMs();
    if (m_clock.dateAt(wall) != *m_shown)
        return Action::Refresh;
    if (!m_armed)
        return Action::Rearm;
    const bool clockSet = std::llabs((wall - m_clock.monotonicMs()) - m_armedOffset) > kJumpToleranceMs;
    // A new time zone moves midnight even when the clocks themselves stand as they did.
    const bool midnightMoved =
        m_clock.dateAt(m_armedDayStart - 1) != *m_shown || m_clock.dateAt(m_armedDayStart) == *m_shown;
    return clockSet || midnightMoved ? Action::Rearm : Action::None;
}

} // namespace zentrel
