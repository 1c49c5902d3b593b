#pragma once

#include <cstdint>
#include <optional>

namespace zentrel {

// A day of the Gregorian calendar as the user reads it.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Day numbers count whole days from day 0, 30 December 1899; earlier days are negative.
// Every valid date lies in the years 1 to 9999.
using DayNumber = std::int32_t;

bool isLeapYear(int year);
int daysInMonth(int year, int month);
bool isValidDate(const CalendarDate& date);

// The day number of a valid date, or nothing for a date outside the calendar.
std::optional<DayNumber> toDayNumber(const CalendarDate& date);
CalendarDate fromDayNumber(DayNumber day);

// 0 for Sunday up to 6 for Saturday.
int dayOfWeek(DayNumber day);

} // namespace zentrel
