#include "model/dateconversionerror.h"
#include "model/daterules.h"

#include "fixedclock.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace zentrel;

// The first byte picks the locale order, the year rule and the current year; the rest is the date text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    const FixedClock clock({1900 + (control >> 2) * 4, 6, 15});
    const DateRules rules(clock, (control & 1) ? "dd/MM/yyyy" : "M/d/yy");
    const YearRule rule = (control & 2) ? YearRule::BirthDate : YearRule::Window;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const DayNumber day = rules.ParseDate(text, rule);
        // Whatever is accepted is a real day of the calendar, and writing it back reads as the same day
        // once the year is written whole.
        if (toDayNumber(fromDayNumber(day)) != day)
            std::abort();
        const std::string whole = DateRules::FormatDate(
            day, rules.order() == DateOrder::DayMonthYear ? "dd/mm/yyyy" : "mm/dd/yyyy");
        if (rules.ParseDate(whole, rule) != day)
            std::abort();
    } catch (const DateConversionError& error) {
        if (error.text() != text)
            std::abort();
    }
    return 0;
}
