#include "model/calendardate.h"
#include "model/clock.h"
#include "model/dateconversionerror.h"
#include "model/daterules.h"
#include "model/daywatch.h"
#include "model/reading.h"

#include "fixedclock.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace zentrel;

Q_DECLARE_METATYPE(zentrel::YearRule)

namespace {

constexpr int kNotChecked = -1;

CalendarDate dmy(int d, int m, int y) {
    return {y, m, d};
}

DayNumber dayOf(int d, int m, int y) {
    return toDayNumber(dmy(d, m, y)).value();
}

// The level of one cycle computed another way: the day count reduced by whole periods first, the
// phase as a fraction of the period, rounded with lround (no level lies near a half).
int referenceLevel(long long dayCount, int period) {
    const long long phase = ((dayCount % period) + period) % period;
    const long double angle = 2.0L * 3.14159265358979323846264338327950288L * phase / period;
    return static_cast<int>(std::lround(50.0L + 50.0L * std::sin(angle)));
}

// A wall clock, a monotonic clock and a named time zone that a test sets as it likes.
class ZoneClock final : public Clock {
  public:
    ZoneClock(const char* zone, const QDateTime& local)
        : m_zone(zone), m_wall(QDateTime(local.date(), local.time(), m_zone).toMSecsSinceEpoch()) {}
    CalendarDate today() const override { return dateAt(m_wall); }
    std::int64_t wallMs() const override { return m_wall; }
    std::int64_t monotonicMs() const override { return m_monotonic; }
    CalendarDate dateAt(std::int64_t wallMs) const override {
        const QDate date = QDateTime::fromMSecsSinceEpoch(wallMs, m_zone).date();
        return {date.year(), date.month(), date.day()};
    }
    void advance(std::int64_t wallMs, std::int64_t monotonicMs) {
        m_wall += wallMs;
        m_monotonic += monotonicMs;
    }
    void setZone(const char* zone) { m_zone = QTimeZone(zone); }

  private:
    QTimeZone m_zone;
    std::int64_t m_wall;
    std::int64_t m_monotonic = 1000000;
};

} // namespace

class TestModel : public QObject {
    Q_OBJECT

  private slots:
    void cycleLevels_data();
    void cycleLevels();
    void cycleLevelsAgreeWithIndependentComputation();
    void deciles_data();
    void deciles();
    void flashesAndCriticalDays_data();
    void flashesAndCriticalDays();
    void dayNumbers();
    void parseDate_data();
    void parseDate();
    void chartDate_data();
    void chartDate();
    void conversionErrorMessage();
    void detectDateFormat_data();
    void detectDateFormat();
    void formatDate_data();
    void formatDate();
    void readingsUseTheBirthDateRule();
    void failedConversionLeavesTheReading();
#ifndef _WIN32
    // The zone is named for the C library by its zone-database name, which Windows' does not read.
    void calendarDateIgnoresTimeOfDay();
#endif
    void dayWatch_data();
    void dayWatch();
    void dayWatchWaitsForAReading();
};

void TestModel::cycleLevels_data() {
    QTest::addColumn<int>("dayCount");
    QTest::addColumn<int>("emotional");
    QTest::addColumn<int>("intellectual");
    QTest::addColumn<int>("physical");
    QTest::newRow("birth day") << 0 << 50 << 50 << 50;
    QTest::newRow("day 1") << 1 << 61 << 59 << 63;
    QTest::newRow("day -1 mirrors day 1") << -1 << 39 << 41 << 37;
    QTest::newRow("emotional top") << 7 << 100 << kNotChecked << kNotChecked;
    QTest::newRow("emotional top next period") << 35 << 100 << kNotChecked << kNotChecked;
    QTest::newRow("emotional bottom") << 21 << 0 << kNotChecked << kNotChecked;
    QTest::newRow("emotional bottom before birth") << -7 << 0 << kNotChecked << kNotChecked;
    QTest::newRow("intellectual top") << 8 << kNotChecked << 100 << kNotChecked;
    QTest::newRow("intellectual bottom") << 25 << kNotChecked << 0 << kNotChecked;
    QTest::newRow("physical top") << 6 << kNotChecked << kNotChecked << 100;
    QTest::newRow("physical bottom") << 17 << kNotChecked << kNotChecked << 0;
    QTest::newRow("day 10000") << 10000 << 89 << 59 << 1;
}

void TestModel::cycleLevels() {
    QFETCH(int, dayCount);
    QFETCH(int, emotional);
    QFETCH(int, intellectual);
    QFETCH(int, physical);
    Reading reading;
    reading.DayCount = dayCount;
    ComputeCycles(reading);
    QCOMPARE(reading.DayCount, dayCount);
    if (emotional != kNotChecked)
        QCOMPARE(int(reading.EmotionalPercent), emotional);
    if (intellectual != kNotChecked)
        QCOMPARE(int(reading.IntellectualPercent), intellectual);
    if (physical != kNotChecked)
        QCOMPARE(int(reading.PhysicalPercent), physical);
}

void TestModel::cycleLevelsAgreeWithIndependentComputation() {
    for (int dayCount = -50000; dayCount <= 50000; ++dayCount) {
        Reading reading;
        reading.DayCount = dayCount;
        ComputeCycles(reading);
        if (reading.EmotionalPercent != referenceLevel(dayCount, 28) ||
            reading.IntellectualPercent != referenceLevel(dayCount, 33) ||
            reading.PhysicalPercent != referenceLevel(dayCount, 23)) {
            QFAIL(qPrintable(QStringLiteral("day count %1 gives %2/%3/%4")
                                 .arg(dayCount)
                                 .arg(reading.EmotionalPercent)
                                 .arg(reading.IntellectualPercent)
                                 .arg(reading.PhysicalPercent)));
        }
    }
}

void TestModel::deciles_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("decile");
    const int table[][2] = {{0, 0},  {5, 0},  {6, 1},  {14, 1},  {15, 2},  {25, 2},  {26, 3}, {35, 4},
                            {45, 4}, {46, 5}, {54, 5}, {55, 6},  {65, 6},  {66, 7},  {74, 7}, {75, 8},
                            {85, 8}, {86, 9}, {94, 9}, {95, 10}, {96, 10}, {100, 10}};
    for (const auto& row : table)
        QTest::addRow("%d%%", row[0]) << row[0] << row[1];
}

void TestModel::deciles() {
    QFETCH(int, percent);
    QFETCH(int, decile);
    QCOMPARE(CycleDecile(percent), decile);
}

// A level flashes with the smiling face from 75 % and with the warning triangle up to 25 %; the chart
// lists only exactly 100 and exactly 0.
void TestModel::flashesAndCriticalDays_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("flash");
    QTest::addColumn<int>("critical");
    const int none = int(Flash::None), happy = int(Flash::Happy), attention = int(Flash::Attention);
    const int table[][3] = {{0, attention, int(CriticalDay::Worst)}, {1, attention, int(CriticalDay::None)},
                            {25, attention, int(CriticalDay::None)}, {26, none, int(CriticalDay::None)},
                            {50, none, int(CriticalDay::None)},      {74, none, int(CriticalDay::None)},
                            {75, happy, int(CriticalDay::None)},     {99, happy, int(CriticalDay::None)},
                            {100, happy, int(CriticalDay::Best)}};
    for (const auto& row : table)
        QTest::addRow("%d%%", row[0]) << row[0] << row[1] << row[2];
}

void TestModel::flashesAndCriticalDays() {
    QFETCH(int, percent);
    QFETCH(int, flash);
    QFETCH(int, critical);
    QCOMPARE(int(cycleFlash(CycleDecile(percent))), flash);
    QCOMPARE(int(criticalDay(percent)), critical);
}

void TestModel::dayNumbers() {
    QCOMPARE(dayOf(30, 12, 1899), 0);
    QCOMPARE(dayOf(31, 12, 1899), 1);
    QCOMPARE(dayOf(1, 1, 1900), 2);
    QCOMPARE(dayOf(5, 3, 1997), 35494);
    QCOMPARE(dayOf(1, 1, 1) < 0, true);
    for (const CalendarDate& date : {dmy(1, 1, 1), dmy(28, 2, 1900), dmy(29, 2, 2000), dmy(31, 12, 9999)})
        QCOMPARE(fromDayNumber(toDayNumber(date).value()), date);
    QVERIFY(!toDayNumber(dmy(29, 2, 1900)));
    QVERIFY(!toDayNumber(dmy(1, 1, 10000)));
    QVERIFY(!toDayNumber(dmy(31, 12, 0)));
    QCOMPARE(dayOfWeek(dayOf(5, 3, 1997)), 3); // a Wednesday
    QCOMPARE(dayOfWeek(dayOf(1, 1, 1)), 1);    // a Monday
}

void TestModel::parseDate_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<YearRule>("rule");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<int>("expected"); // a day number, or -1 for the conversion error

    const auto birth = YearRule::BirthDate;
    const auto window = YearRule::Window;
    const QString dayFirst = QStringLiteral("dd/MM/yyyy");
    const QString monthFirst = QStringLiteral("M/d/yy");
    QTest::newRow("day first") << dayFirst << "12/01/96" << window << 2026 << dayOf(12, 1, 1996);
    QTest::newRow("month first") << monthFirst << "12/01/96" << window << 2026 << dayOf(1, 12, 1996);
    QTest::newRow("year-first pattern reads month first")
        << "yyyy-MM-dd"
        << "12/01/96" << window << 2026 << dayOf(1, 12, 1996);
    QTest::newRow("year-first pattern with day first") << "yy/dd/MM"
                                                       << "12/01/96" << window << 2026 << dayOf(12, 1, 1996);
    QTest::newRow("no letters reads month first") << "--"
                                                  << "12/01/96" << window << 2026 << dayOf(1, 12, 1996);
    QTest::newRow("blanks inside groups") << dayFirst << " 5/ 6/97" << window << 2026 << dayOf(5, 6, 1997);
    QTest::newRow("blanks around separators")
        << dayFirst << " 5 / 6 / 97 " << window << 2026 << dayOf(5, 6, 1997);
    QTest::newRow("trailing separator") << dayFirst << "05/06/97/" << window << 2026 << dayOf(5, 6, 1997);
    QTest::newRow("four-digit year") << dayFirst << "05/06/1865" << window << 2026 << dayOf(5, 6, 1865);
    // Written with four digits, a year is that year however small: the digits decide, not the value.
    QTest::newRow("year 0001") << dayFirst << "1/1/0001" << birth << 2026 << dayOf(1, 1, 1);
    QTest::newRow("year 0099") << dayFirst << "31/12/0099" << birth << 2026 << dayOf(31, 12, 99);
    QTest::newRow("year 0100") << dayFirst << "1/1/0100" << window << 2026 << dayOf(1, 1, 100);
    QTest::newRow("year 0065 in a window") << dayFirst << "24/12/0065" << window << 2026 << dayOf(24, 12, 65);
    QTest::newRow("year 0000") << dayFirst << "1/1/0000" << birth << 2026 << -1;
    QTest::newRow("two numbers day first") << dayFirst << "1/6" << window << 2026 << dayOf(1, 6, 2026);
    QTest::newRow("two numbers month first") << monthFirst << "1/6" << window << 2026 << dayOf(6, 1, 2026);
    QTest::newRow("impossible day") << dayFirst << "31/02/97" << window << 2026 << -1;
    QTest::newRow("trailing letter") << dayFirst << "01/01/01x" << window << 2026 << -1;
    QTest::newRow("separator without year") << dayFirst << "1/1/" << window << 2026 << -1;
    QTest::newRow("blanks and separators") << dayFirst << "  /  /  " << window << 2026 << -1;
    QTest::newRow("empty") << dayFirst << "" << window << 2026 << -1;
    QTest::newRow("one number") << dayFirst << "12" << window << 2026 << -1;
    QTest::newRow("month 13") << dayFirst << "01/13/97" << window << 2026 << -1;
    QTest::newRow("day 0") << dayFirst << "00/12/97" << window << 2026 << -1;
    QTest::newRow("digits stop at four") << dayFirst << "01/01/19970" << window << 2026 << -1;
    QTest::newRow("leap 2000") << dayFirst << "29/02/00" << window << 2026 << dayOf(29, 2, 2000);
    QTest::newRow("leap 1996") << dayFirst << "29/02/96" << window << 2026 << dayOf(29, 2, 1996);
    QTest::newRow("no leap 1900") << dayFirst << "29/02/1900" << window << 2026 << -1;
    QTest::newRow("no leap 2100") << dayFirst << "29/02/2100" << window << 2026 << -1;
    QTest::newRow("no leap 2026") << dayFirst << "29/02/26" << window << 2026 << -1;
    // Birth dates: the latest year with those digits not after the current year.
    QTest::newRow("birth 65") << dayFirst << "24/12/65" << birth << 2026 << dayOf(24, 12, 1965);
    QTest::newRow("birth 26 is this year") << dayFirst << "01/01/26" << birth << 2026 << dayOf(1, 1, 2026);
    QTest::newRow("birth 27 is last century") << dayFirst << "01/01/27" << birth << 2026 << dayOf(1, 1, 1927);
    QTest::newRow("birth 00") << dayFirst << "01/01/00" << birth << 2026 << dayOf(1, 1, 2000);
    QTest::newRow("birth 99") << dayFirst << "01/01/99" << birth << 2026 << dayOf(1, 1, 1999);
    QTest::newRow("birth 96 read in 2025") << dayFirst << "01/01/96" << birth << 2025 << dayOf(1, 1, 1996);
    // Every other date: from 49 years before to 50 years after the current year.
    QTest::newRow("window 77 is the first year")
        << dayFirst << "01/01/77" << window << 2026 << dayOf(1, 1, 1977);
    QTest::newRow("window 76 is the last year")
        << dayFirst << "01/01/76" << window << 2026 << dayOf(1, 1, 2076);
    QTest::newRow("window 99") << dayFirst << "31/12/99" << window << 2026 << dayOf(31, 12, 1999);
    QTest::newRow("window 00") << dayFirst << "01/01/00" << window << 2026 << dayOf(1, 1, 2000);
    QTest::newRow("window in 2050") << dayFirst << "01/01/00" << window << 2050 << dayOf(1, 1, 2100);
}

void TestModel::parseDate() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(YearRule, rule);
    QFETCH(int, currentYear);
    QFETCH(int, expected);
    FixedClock clock(dmy(20, 12, currentYear));
    const DateRules rules(clock, pattern.toStdString());
    if (expected == -1) {
        QVERIFY_THROWS_EXCEPTION(DateConversionError, rules.ParseDate(text.toStdString(), rule));
    } else {
        QCOMPARE(rules.ParseDate(text.toStdString(), rule), expected);
    }
}

void TestModel::chartDate_data() {
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("expected"); // a day number, or -1 for the conversion error
    const QString dayFirst = QStringLiteral("dd/MM/yyyy");
    // The earliest day with those year digits that is not before the birth date, 24 December 1965.
    QTest::newRow("the birth date itself") << "24/12/65"
                                           << "24/12/65" << dayFirst << dayOf(24, 12, 1965);
    QTest::newRow("the next day") << "24/12/65"
                                  << "25/12/65" << dayFirst << dayOf(25, 12, 1965);
    QTest::newRow("the day before is 100 years later") << "24/12/65"
                                                       << "23/12/65" << dayFirst << dayOf(23, 12, 2065);
    QTest::newRow("the next year") << "24/12/65"
                                   << "01/01/66" << dayFirst << dayOf(1, 1, 1966);
    QTest::newRow("before 2000") << "24/12/65"
                                 << "31/12/99" << dayFirst << dayOf(31, 12, 1999);
    QTest::newRow("2000") << "24/12/65"
                          << "01/01/00" << dayFirst << dayOf(1, 1, 2000);
    QTest::newRow("far ahead") << "24/12/65"
                               << "15/06/30" << dayFirst << dayOf(15, 6, 2030);
    QTest::newRow("today is this year") << "24/12/65"
                                        << "20/12/26" << dayFirst << dayOf(20, 12, 2026);
    QTest::newRow("last day of the 100 years") << "24/12/65"
                                               << "23/12/65" << dayFirst << dayOf(23, 12, 2065);
    QTest::newRow("four-digit year as it stands") << "24/12/65"
                                                  << "01/01/1900" << dayFirst << dayOf(1, 1, 1900);
    QTest::newRow("month first") << "12/24/65"
                                 << "12/24/65"
                                 << "M/d/yy" << dayOf(24, 12, 1965);
    QTest::newRow("no year is this year") << "24/12/65"
                                          << "1/6" << dayFirst << dayOf(1, 6, 2026);
    QTest::newRow("leap day") << "24/12/65"
                              << "29/02/68" << dayFirst << dayOf(29, 2, 1968);
    QTest::newRow("leap day only a century on") << "01/01/1890"
                                                << "29/02/00" << dayFirst << dayOf(29, 2, 2000);
    QTest::newRow("no such day") << "24/12/65"
                                 << "29/02/67" << dayFirst << -1;
    QTest::newRow("born after the chart's day") << "20/12/26"
                                                << "10/12/26" << dayFirst << dayOf(10, 12, 2126);
}

void TestModel::chartDate() {
    QFETCH(QString, birth);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, expected);
    FixedClock clock(dmy(20, 12, 2026));
    const DateRules rules(clock, pattern.toStdString());
    const DayNumber born = rules.ParseDate(birth.toStdString(), YearRule::BirthDate);
    Reading reading;
    if (expected == -1) {
        QVERIFY_THROWS_EXCEPTION(DateConversionError, rules.ParseChartDate(text.toStdString(), born));
        QVERIFY_THROWS_EXCEPTION(DateConversionError,
                                 ComputeDayCycles(reading, rules, birth.toStdString(), text.toStdString()));
    } else {
        QCOMPARE(rules.ParseChartDate(text.toStdString(), born), expected);
        ComputeDayCycles(reading, rules, birth.toStdString(), text.toStdString());
        QCOMPARE(reading.DayCount, expected - born);
    }
}

void TestModel::conversionErrorMessage() {
    FixedClock clock(dmy(20, 12, 2026));
    const DateRules rules(clock, "dd/MM/yyyy");
    try {
        rules.ParseDate("31/02/96", YearRule::BirthDate);
        QFAIL("an impossible date was accepted");
    } catch (const DateConversionError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("'31/02/96' is not a valid date"));
    }
    // Both readings convert the birth date first, so its text is the one named.
    Reading reading;
    try {
        ComputeDayCycles(reading, rules, "99/99/99", "88/88/88");
        QFAIL("invalid texts were accepted");
    } catch (const DateConversionError& error) {
        QCOMPARE(QString::fromStdString(error.text()), QStringLiteral("99/99/99"));
    }
}

void TestModel::detectDateFormat_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("format");
    QTest::newRow("en_GB") << "dd/MM/yyyy"
                           << "dd/mm/yy";
    QTest::newRow("de_DE") << "dd.MM.yy"
                           << "dd/mm/yy";
    QTest::newRow("en_US") << "M/d/yy"
                           << "mm/dd/yy";
    QTest::newRow("sv_SE year first") << "yyyy-MM-dd"
                                      << "mm/dd/yy";
    QTest::newRow("hu_HU year first") << "yyyy. MM. dd."
                                      << "mm/dd/yy";
    QTest::newRow("year first, day before month") << "yyyy/dd/MM"
                                                  << "dd/mm/yy";
    QTest::newRow("no pattern letters") << ""
                                        << "mm/dd/yy";
}

void TestModel::detectDateFormat() {
    QFETCH(QString, pattern);
    QFETCH(QString, format);
    FixedClock clock(dmy(20, 12, 2026));
    const DateRules rules(clock, pattern.toStdString());
    QCOMPARE(QString::fromStdString(rules.DetectDateFormat()), format);
}

void TestModel::formatDate_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    const int march5 = dayOf(5, 3, 1997);
    QTest::newRow("dd/mm/yy") << march5 << "dd/mm/yy"
                              << "05/03/97";
    QTest::newRow("mm/dd/yy") << march5 << "mm/dd/yy"
                              << "03/05/97";
    QTest::newRow("year 2000") << dayOf(1, 1, 2000) << "dd/mm/yy"
                               << "01/01/00";
    QTest::newRow("en_US short") << dayOf(15, 3, 1997) << "M/d/yy"
                                 << "3/15/97";
    QTest::newRow("en_GB short") << dayOf(15, 3, 1997) << "dd/MM/yyyy"
                                 << "15/03/1997";
    QTest::newRow("other separators are copied") << dayOf(15, 3, 1997) << "dd.MM.yy"
                                                 << "15.03.97";
    QTest::newRow("upper-case letters") << march5 << "DD/MM/YY"
                                        << "05/03/97";
    QTest::newRow("month name") << march5 << "d-MMM-yyyy"
                                << "5-Mar-1997";
    QTest::newRow("quoted text") << march5 << "d 'de' M"
                                 << "5 de 3";
    QTest::newRow("year first") << march5 << "yyyy-MM-dd"
                                << "1997-03-05";
    QTest::newRow("early year") << dayOf(1, 2, 5) << "dd/MM/yyyy"
                                << "01/02/0005";
}

void TestModel::formatDate() {
    QFETCH(int, day);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(DateRules::FormatDate(day, pattern.toStdString())), text);
}

void TestModel::readingsUseTheBirthDateRule() {
    FixedClock clock(dmy(20, 12, 2026));
    const DateRules rules(clock, "dd/MM/yyyy");
    Reading reading;
    ComputeTodayCycles(reading, rules, "24/12/65");
    QCOMPARE(reading.DayCount, dayOf(20, 12, 2026) - dayOf(24, 12, 1965));

    // The chart's day is the earliest with its year digits that is not before the birth date.
    ComputeDayCycles(reading, rules, "24/12/65", "01/01/70");
    QCOMPARE(reading.DayCount, dayOf(1, 1, 1970) - dayOf(24, 12, 1965));

    // A day before the birth date, which only a four-digit year can name, gives a negative count.
    ComputeDayCycles(reading, rules, "20/12/26", "10/12/2026");
    QCOMPARE(reading.DayCount, -10);
    QCOMPARE(int(reading.EmotionalPercent), referenceLevel(-10, 28));
}

void TestModel::failedConversionLeavesTheReading() {
    FixedClock clock(dmy(20, 12, 2026));
    const DateRules rules(clock, "dd/MM/yyyy");
    Reading reading;
    ComputeDayCycles(reading, rules, "01/01/97", "08/01/97");
    const Reading before = reading;
    QVERIFY_THROWS_EXCEPTION(DateConversionError, ComputeDayCycles(reading, rules, "01/01/97", "32/01/97"));
    QVERIFY_THROWS_EXCEPTION(DateConversionError, ComputeTodayCycles(reading, rules, "1/1/"));
    QCOMPARE(reading.DayCount, before.DayCount);
    QCOMPARE(reading.EmotionalPercent, before.EmotionalPercent);
    QCOMPARE(reading.IntellectualPercent, before.IntellectualPercent);
    QCOMPARE(reading.PhysicalPercent, before.PhysicalPercent);
}

#ifndef _WIN32
void TestModel::calendarDateIgnoresTimeOfDay() {
    // Central European time: summer time began on 29 March 2026 at 02:00 and ends on 25 October.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        t.tm_isdst = -1;
        return std::mktime(&t);
    };
    QCOMPARE(SystemClock::localDateAt(at(2026, 3, 28, 23, 59, 59)), dmy(28, 3, 2026));
    QCOMPARE(SystemClock::localDateAt(at(2026, 3, 29, 0, 0, 0)), dmy(29, 3, 2026));
    QCOMPARE(SystemClock::localDateAt(at(2026, 3, 29, 23, 30, 0)), dmy(29, 3, 2026));
    QCOMPARE(SystemClock::localDateAt(at(2026, 3, 30, 0, 30, 0)), dmy(30, 3, 2026));
    // The 25-hour autumn day still counts as one day.
    const std::time_t before = at(2026, 10, 25, 0, 30, 0);
    QCOMPARE(SystemClock::localDateAt(before + 24 * 3600), dmy(25, 10, 2026));
    QCOMPARE(SystemClock::localDateAt(before + 24 * 3600 + 3600), dmy(26, 10, 2026));
    qunsetenv("TZ");
    tzset();
}
#endif

Q_DECLARE_METATYPE(zentrel::DayWatch::Action)

void TestModel::dayWatch_data() {
    using Action = DayWatch::Action;
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("shownAt");
    QTest::addColumn<qint64>("untilMidnight");
    QTest::addColumn<qint64>("wallStep");
    QTest::addColumn<qint64>("monotonicStep");
    QTest::addColumn<QByteArray>("newZone");
    QTest::addColumn<Action>("action");
    QTest::addColumn<qint64>("untilMidnightAfter");

    constexpr qint64 second = 1000;
    constexpr qint64 hour = 3600 * second;
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    };
    const QByteArray same;
    // Stepping both clocks alike is time going by; stepping only the wall clock is setting it, and only
    // the monotonic one standing still is a sleeping machine.
    QTest::newRow("ten seconds before midnight")
        << QByteArray("Europe/Berlin") << at(2026, 12, 20, 23, 59, 50) << 10 * second << 10 * second
        << 10 * second << same << Action::Refresh << 24 * hour;
    QTest::newRow("a millisecond before midnight")
        << QByteArray("Europe/Berlin") << at(2026, 12, 20, 23, 59, 50) << 10 * second << 10 * second - 1
        << 10 * second - 1 << same << Action::None << qint64(1);
    QTest::newRow("Berlin spring day has 23 hours")
        << QByteArray("Europe/Berlin") << at(2026, 3, 29, 0, 30, 0) << 22 * hour + 1800 * second
        << 22 * hour + 1800 * second << 22 * hour + 1800 * second << same << Action::Refresh << 24 * hour;
    QTest::newRow("Berlin autumn day has 25 hours")
        << QByteArray("Europe/Berlin") << at(2026, 10, 25, 0, 30, 0) << 24 * hour + 1800 * second << 24 * hour
        << 24 * hour << same << Action::None << 1800 * second;
    QTest::newRow("New York spring day has 23 hours")
        << QByteArray("America/New_York") << at(2026, 3, 8, 1, 0, 0) << 22 * hour << 22 * hour << 22 * hour
        << same << Action::Refresh << 24 * hour;
    QTest::newRow("New York autumn day has 25 hours")
        << QByteArray("America/New_York") << at(2026, 11, 1, 0, 0, 0) << 25 * hour << 25 * hour << 25 * hour
        << same << Action::Refresh << 24 * hour;
    QTest::newRow("before the spring night, the next day is 23 hours")
        << QByteArray("America/New_York") << at(2026, 3, 7, 12, 0, 0) << 12 * hour << 12 * hour + hour
        << 12 * hour + hour << same << Action::Refresh << 23 * hour - hour;
    QTest::newRow("wall clock set a day ahead")
        << QByteArray("Europe/Berlin") << at(2026, 12, 20, 12, 0, 0) << 12 * hour << 24 * hour << 0LL << same
        << Action::Refresh << 12 * hour;
    QTest::newRow("wall clock set an hour ahead")
        << QByteArray("Europe/Berlin") << at(2026, 12, 20, 12, 0, 0) << 12 * hour << hour << 0LL << same
        << Action::Rearm << 11 * hour;
    QTest::newRow("wall clock set back over midnight")
        << QByteArray("Europe/Berlin") << at(2026, 12, 21, 0, 10, 0) << 23 * hour + 50 * 60 * second
        << -20 * 60 * second << 0LL << same << Action::Refresh << 10 * 60 * second;
    QTest::newRow("network time nudges the clock")
        << QByteArray("Europe/Berlin") << at(2026, 12, 20, 12, 0, 0) << 12 * hour << hour + 900 << hour
        << same << Action::None << 11 * hour - 900;
    QTest::newRow("asleep over night") << QByteArray("America/New_York") << at(2026, 12, 20, 22, 0, 0)
                                       << 2 * hour << 9 * hour << 0LL << same << Action::Refresh << 17 * hour;
    QTest::newRow("asleep for an hour of the same day")
        << QByteArray("America/New_York") << at(2026, 12, 20, 12, 0, 0) << 12 * hour << hour << 0LL << same
        << Action::Rearm << 11 * hour;
    // 23:30 in Berlin is 17:30 in New York: the same day, with midnight six and a half hours further on.
    QTest::newRow("zone changed, same day, midnight moved")
        << QByteArray("Europe/Berlin") << at(2026, 12, 20, 23, 30, 0) << 1800 * second << 0LL << 0LL
        << QByteArray("America/New_York") << Action::Rearm << 6 * hour + 1800 * second;
    // 00:30 in Berlin is still yesterday evening in New York.
    QTest::newRow("zone changed back into yesterday")
        << QByteArray("Europe/Berlin") << at(2026, 12, 21, 0, 30, 0) << 23 * hour + 1800 * second << 0LL
        << 0LL << QByteArray("America/New_York") << Action::Refresh << 5 * hour + 1800 * second;
    QTest::newRow("zone changed into tomorrow")
        << QByteArray("America/New_York") << at(2026, 12, 20, 20, 0, 0) << 4 * hour << 0LL << 0LL
        << QByteArray("Europe/Berlin") << Action::Refresh << 22 * hour;
    // Berlin and Paris keep the same hours: nothing to do.
    QTest::newRow("zone changed to one with the same midnight")
        << QByteArray("Europe/Berlin") << at(2026, 12, 20, 12, 0, 0) << 12 * hour << 0LL << 0LL
        << QByteArray("Europe/Paris") << Action::None << 12 * hour;
}

void TestModel::dayWatch() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, shownAt);
    QFETCH(qint64, untilMidnight);
    QFETCH(qint64, wallStep);
    QFETCH(qint64, monotonicStep);
    QFETCH(QByteArray, newZone);
    QFETCH(DayWatch::Action, action);
    QFETCH(qint64, untilMidnightAfter);

    ZoneClock clock(zone.constData(), shownAt);
    DayWatch watch(clock);
    watch.shown();
    QCOMPARE(watch.arm(), untilMidnight);
    QCOMPARE(watch.check(), DayWatch::Action::None);

    clock.advance(wallStep, monotonicStep);
    if (!newZone.isEmpty())
        clock.setZone(newZone.constData());
    QCOMPARE(watch.check(), action);
    const CalendarDate before = *watch.shownDay();
    if (action == DayWatch::Action::Refresh) {
        watch.shown();
        QVERIFY(!(*watch.shownDay() == before));
    }
    QCOMPARE(watch.arm(), untilMidnightAfter);
    QCOMPARE(watch.check(), DayWatch::Action::None);
}

void TestModel::dayWatchWaitsForAReading() {
    ZoneClock clock("Europe/Berlin", QDateTime(QDate(2026, 12, 20), QTime(23, 59, 0)));
    DayWatch watch(clock);
    QCOMPARE(watch.arm(), qint64(60000));
    clock.advance(120000, 0);
    QCOMPARE(watch.check(), DayWatch::Action::None);
    watch.shown();
    QCOMPARE(watch.shownDay(), std::optional(dmy(21, 12, 2026)));
    QCOMPARE(watch.check(), DayWatch::Action::Rearm);
}

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
