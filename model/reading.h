#pragma once

#include "model/calendardate.h"
#include "model/daterules.h"

#include <cstdint>
#include <string_view>

namespace zentrel {

// The shared reading: the day count and the three levels that the tray, the meters and the month chart
// show. Every computation overwrites all four; a failed conversion leaves them as they were.
struct Reading {
    std::int32_t DayCount = 0;
    std::int8_t EmotionalPercent = 0;
    std::int8_t IntellectualPercent = 0;
    std::int8_t PhysicalPercent = 0;
};

// The three sine cycles of the day count, as percents rounded half to even.
void ComputeCycles(Reading& reading);

// A percent in eleven steps, 0 to 10, halves going to the even neighbour.
int CycleDecile(int percent);

// How a cycle's tray icon flashes at a decile: with the smiling face from 8 up, with the warning triangle
// up to 2, not at all in between.
enum class Flash { None, Happy, Attention };
Flash cycleFlash(int decile);

// Whether the month chart lists a day under a cycle's "Best :" (a level of exactly 100) or "Worst :"
// (exactly 0); 99 and 1 are not listed.
enum class CriticalDay { None, Best, Worst };
CriticalDay criticalDay(int percent);

// Today's reading for the birth-date text.
void ComputeTodayCycles(Reading& reading, const DateRules& rules, std::string_view birthDate);

// The reading of the day that dayText names, for the birth-date text. The birth date is converted first,
// so when both are invalid the error names the birth date.
void ComputeDayCycles(Reading& reading, const DateRules& rules, std::string_view birthDate,
                      std::string_view dayText);

// The same for a day already converted, as the month chart steps through its days.
void ComputeCyclesFor(Reading& reading, DayNumber birth, DayNumber day);

} // namespace zentrel
