#include "model/clock.h"

namespace zentrel {

CalendarDate SystemClock::today() const {
    return localDateAt(std::time(nullptr));
}

CalendarDate SystemClock::localDateAt(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace zentrel
