#include "model/clock.h"

#include <chrono>

namespace zentrel {

CalendarDate SystemClock::today() const {
    return dateAt(wallMs());
}

std::int64_t SystemClock::wallMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CalendarDate SystemClock::dateAt(std::int64_t wallMs) const {
    // Floor division, so that a moment just before 1970 still falls on 31 December 1969.
    const std::int64_t seconds = wallMs >= 0 ? wallMs / 1000 : -((-wallMs + 999) / 1000);
    return localDateAt(static_cast<std::time_t>(seconds));
}

CalendarDate SystemClock::localDateAt(std::time_t moment) {
    std::tm local{};
    // The time zone is read anew each time, so that a change of zone while the program runs moves
    // "today" at once; localtime_r alone keeps the zone it found first.
#ifdef _WIN32
    _tzset();
    localtime_s(&local, &moment);
#else
    tzset();
    localtime_r(&moment, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace zentrel
