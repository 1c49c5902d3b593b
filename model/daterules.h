#pragma once

#include "model/calendardate.h"
#include "model/clock.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentrel {

// The order in which the day and the month of a date text are read.
enum class DateOrder { DayMonthYear, MonthDayYear };

// How a year written with one or two digits is placed in time.
enum class YearRule {
    // A birth date: the latest year with those last digits that is not after the current year.
    BirthDate,
    // Any other date: the year with those last digits from 49 years before to 50 years after now.
    Window,
};

// The program's rules for reading and writing date texts. The date separator is '/' for the whole run;
// the day-month order comes from the system short date pattern, read once at start.
class DateRules {
  public:
    DateRules(const Clock& clock, std::string shortDatePattern);

    const std::string& shortDatePattern() const { return m_shortDatePattern; }
    // The clock "today" is read from, for whatever has to follow the calendar.
    const Clock& clock() const { return m_clock; }
    DateOrder order() const { return m_order; }

    // The current local calendar date as a day number; the time of day plays no part.
    DayNumber Today() const;

    // Converts a date text; throws DateConversionError when it names no valid date.
    DayNumber ParseDate(std::string_view text, YearRule rule) const;

    // Converts the text of a day to chart for a birth date: a year of one or two digits gives the earliest
    // such day that is not before the birth date, so that the user's own birth date charts the first days
    // of life and the 100 years from it on can be charted. Throws DateConversionError like ParseDate.
    DayNumber ParseChartDate(std::string_view text, DayNumber birth) const;

    // "dd/mm/yy" when the locale reads the day first, otherwise "mm/dd/yy".
    std::string DetectDateFormat() const;

    // Writes a day in a pattern: the fixed "dd/mm/yy" and "mm/dd/yy" or a locale's short date pattern.
    // Pattern letters are read in either case (d, dd, m, mm, mmm, yy, yyyy); '/' writes the date
    // separator, text in single quotes and every other character is copied.
    static std::string FormatDate(DayNumber day, std::string_view pattern);

    // The day-month order of a short date pattern: the first of the letters d and m decides.
    static DateOrder orderOfPattern(std::string_view pattern);

    static int placeYear(int digits, YearRule rule, int currentYear);

  private:
    // The day of a year written with one or two digits, its month and its day; nothing if there is none.
    using PlaceShortYear = std::function<std::optional<DayNumber>(int digits, int month, int day)>;
    DayNumber convert(std::string_view text, const PlaceShortYear& placeShortYear) const;

    const Clock& m_clock;
    std::string m_shortDatePattern;
    DateOrder m_order;
};

} // namespace zentrel
