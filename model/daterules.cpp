#include "model/daterules.h"

#include "model/dateconversionerror.h"

#include <array>
#include <optional>

namespace zentrel {

namespace {

constexpr char kDateSeparator = '/';

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

int mod100(int v) {
    return ((v % 100) + 100) % 100;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Reads a date text from its first character; every step fails the whole conversion.
class DateScanner {
  public:
    explicit DateScanner(std::string_view text) : m_text(text) {}

    void skipSpaces() {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
    }

    bool skipSeparator() {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == kDateSeparator) {
            ++m_pos;
            return true;
        }
        return false;
    }

    struct Number {
        int value;
        std::size_t digits;
    };

    // Leading spaces, then digits while the value read so far is below 1000; at least one digit.
    std::optional<Number> number() {
        skipSpaces();
        Number read{0, 0};
        while (m_pos < m_text.size() && isDigit(m_text[m_pos]) && read.value < 1000) {
            read.value = read.value * 10 + (m_text[m_pos] - '0');
            ++m_pos;
            ++read.digits;
        }
        if (read.digits == 0)
            return std::nullopt;
        return read;
    }

    bool atEnd() const { return m_pos == m_text.size(); }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

DateRules::DateRules(const Clock& clock, std::string shortDatePattern)
    : m_clock(clock), m_shortDatePattern(std::move(shortDatePattern)),
      m_order(orderOfPattern(m_shortDatePattern)) {}

DateOrder DateRules::orderOfPattern(std::string_view pattern) {
    for (char c : pattern) {
        switch (lower(c)) {
        case 'd':
            return DateOrder::DayMonthYear;
        case 'm':
            return DateOrder::MonthDayYear;
        default:
            break;
        }
    }
    return DateOrder::MonthDayYear;
}

int DateRules::placeYear(int digits, YearRule rule, int currentYear) {
    switch (rule) {
    case YearRule::BirthDate:
        return currentYear - mod100(currentYear - digits);
    case YearRule::Window:
        break;
    }
    const int first = currentYear - 49;
    return first + mod100(digits - first);
}

DayNumber DateRules::Today() const {
    // The local clock always names a date of the calendar.
    return toDayNumber(m_clock.today()).value_or(0);
}

DayNumber DateRules::ParseDate(std::string_view text, YearRule rule) const {
    const int currentYear = m_clock.today().year;
    return convert(text, [&](int digits, int month, int day) {
        return toDayNumber({placeYear(digits, rule, currentYear), month, day});
    });
}

DayNumber DateRules::ParseChartDate(std::string_view text, DayNumber birth) const {
    const int birthYear = fromDayNumber(birth).year;
    return convert(text, [&](int digits, int month, int day) -> std::optional<DayNumber> {
        // In the birth year itself the day may lie before the birth date; then it is 100 years later.
        const int first = birthYear + mod100(digits - birthYear);
        for (const int year : {first, first + 100}) {
            const std::optional<DayNumber> found = toDayNumber({year, month, day});
            if (found && *found >= birth)
                return found;
        }
        return std::nullopt;
    });
}

DayNumber DateRules::convert(std::string_view text, const PlaceShortYear& placeShortYear) const {
    const auto fail = [&]() -> DayNumber { throw DateConversionError(text); };

    DateScanner scan(text);
    const auto first = scan.number();
    if (!first || !scan.skipSeparator())
        return fail();
    const auto second = scan.number();
    if (!second)
        return fail();

    const int day = m_order == DateOrder::DayMonthYear ? first->value : second->value;
    const int month = m_order == DateOrder::DayMonthYear ? second->value : first->value;
    std::optional<DayNumber> found;
    if (scan.skipSeparator()) {
        const auto third = scan.number();
        if (!third)
            return fail();
        // How many digits are written decides, not the value: "0065" is the year 65.
        found = third->digits <= 2 ? placeShortYear(third->value, month, day)
                                   : toDayNumber({third->value, month, day});
        scan.skipSeparator();
    } else {
        found = toDayNumber({m_clock.today().year, month, day});
    }
    scan.skipSpaces();
    if (!scan.atEnd() || !found)
        return fail();
    return *found;
}

std::string DateRules::DetectDateFormat() const {
    const DayNumber a = ParseDate("12/01/96", YearRule::Window);
    const DayNumber b = ParseDate("01/12/96", YearRule::Window);
    return b > a ? "dd/mm/yy" : "mm/dd/yy";
}

std::string DateRules::FormatDate(DayNumber day, std::string_view pattern) {
    const CalendarDate date = fromDayNumber(day);
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char l = lower(c);
        if (c == '\'') {
            // Quoted literal text; two quotes stand for one.
            std::size_t end = i + 1;
            if (end < pattern.size() && pattern[end] == '\'') {
                out += '\'';
                i = end + 1;
                continue;
            }
            while (end < pattern.size() && pattern[end] != '\'')
                ++end;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end < pattern.size() ? end + 1 : end;
            continue;
        }
        if (l != 'd' && l != 'm' && l != 'y') {
            out += c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && lower(pattern[i + run]) == l)
            ++run;
        i += run;
        switch (l) {
        case 'd':
            if (run == 1)
                out += std::to_string(date.day);
            else if (run == 2)
                out += padded(date.day, 2);
            else if (run == 3)
                out += std::string(kDayNames[static_cast<std::size_t>(dayOfWeek(day))]).substr(0, 3);
            else
                out += kDayNames[static_cast<std::size_t>(dayOfWeek(day))];
            break;
        case 'm':
            if (run == 1)
                out += std::to_string(date.month);
            else if (run == 2)
                out += padded(date.month, 2);
            else if (run == 3)
                out += std::string(kMonthNames[static_cast<std::size_t>(date.month - 1)]).substr(0, 3);
            else
                out += kMonthNames[static_cast<std::size_t>(date.month - 1)];
            break;
        default:
            out += run == 2 ? padded(date.year % 100, 2) : padded(date.year, 4);
            break;
        }
    }
    return out;
}

} // namespace zentrel
