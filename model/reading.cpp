#include "model/reading.h"

#include <cfenv>
#include <cmath>
#include <numbers>

namespace zentrel {

namespace {

// Extended precision where the platform has it; the percents come out the same in double precision.
using Extended = long double;

std::int8_t cyclePercent(std::int32_t dayCount, Extended k) {
    const Extended x = (static_cast<Extended>(dayCount) * std::numbers::pi_v<Extended>)*k;
    const Extended s = std::sin(x);
    const Extended v = (s * 100 + 100) * 0.5L;
    return static_cast<std::int8_t>(std::nearbyint(v));
}

} // namespace

void ComputeCycles(Reading& reading) {
    reading.EmotionalPercent = cyclePercent(reading.DayCount, Extended(1) / 14);
    reading.IntellectualPercent = cyclePercent(reading.DayCount, Extended(2) / 33);
    reading.PhysicalPercent = cyclePercent(reading.DayCount, Extended(2) / 23);
}

int CycleDecile(int percent) {
    return static_cast<int>(std::nearbyint(static_cast<Extended>(percent) * 0.1L));
}

Flash cycleFlash(int decile) {
    if (decile >= 8)
        return Flash::Happy;
    if (decile <= 2)
        return Flash::Attention;
    return Flash::None;
}

CriticalDay criticalDay(int percent) {
    if (percent == 100)
        return CriticalDay::Best;
    if (percent == 0)
        return CriticalDay::Worst;
    return CriticalDay::None;
}

void ComputeCyclesFor(Reading& reading, DayNumber birth, DayNumber day) {
    reading.DayCount = day - birth;
    ComputeCycles(reading);
}

void ComputeTodayCycles(Reading& reading, const DateRules& rules, std::string_view birthDate) {
    const DayNumber birth = rules.ParseDate(birthDate, YearRule::BirthDate);
    ComputeCyclesFor(reading, birth, rules.Today());
}

void ComputeDayCycles(Reading& reading, const DateRules& rules, std::string_view birthDate,
                      std::string_view dayText) {
    const DayNumber birth = rules.ParseDate(birthDate, YearRule::BirthDate);
    const DayNumber day = rules.ParseChartDate(dayText, birth);
    ComputeCyclesFor(reading, birth, day);
}

} // namespace zentrel
