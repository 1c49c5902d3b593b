#include "app/calendarfollower.h"

#include <QElapsedTimer>
#include <QtTest>

#include <windows.h>

using namespace zentrel;

namespace {

// A clock whose days end at a moment the test chooses and whose wall clock the test can set; the
// monotonic clock runs as the machine's does.
class SteeredClock final : public Clock {
  public:
    SteeredClock() { m_running.start(); }
    CalendarDate today() const override { return dateAt(wallMs()); }
    std::int64_t wallMs() const override { return m_setBy + monotonicMs(); }
    std::int64_t monotonicMs() const override { return m_running.elapsed(); }
    CalendarDate dateAt(std::int64_t wallMs) const override {
        const auto day = static_cast<DayNumber>(wallMs >= m_midnight ? (wallMs - m_midnight) / kDayMs + 1
                                                                     : -((m_midnight - wallMs - 1) / kDayMs));
        return fromDayNumber(*toDayNumber({2026, 12, 20}) + day);
    }
    // The next local midnight comes this many milliseconds from now.
    void midnightIn(std::int64_t ms) { m_midnight = wallMs() + ms; }
    void setWallClock(std::int64_t byMs) { m_setBy += byMs; }

    static constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

  private:
    QElapsedTimer m_running;
    std::int64_t m_setBy = 0;
    std::int64_t m_midnight = kDayMs / 2;
};

void broadcast(UINT message, WPARAM wParam) {
    DWORD_PTR answer = 0;
    QVERIFY(SendMessageTimeoutW(HWND_BROADCAST, message, wParam, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0);
}

} // namespace

// The reading follows the calendar on Windows: at midnight, when the clock was set (WM_TIMECHANGE) and
// after a wake-up (WM_POWERBROADCAST), each new day told once.
class TestCalendarFollower : public QObject {
    Q_OBJECT

  private slots:
    void midnightBringsTheNewDay();
    void clockSetToAnotherDay_data();
    void clockSetToAnotherDay();
};

void TestCalendarFollower::midnightBringsTheNewDay() {
    SteeredClock clock;
    clock.midnightIn(300);
    CalendarFollower follower(clock, nullptr);
    QSignalSpy newDay(&follower, &CalendarFollower::newDay);
    follower.start();
    QCOMPARE(newDay.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(newDay.size(), 1, 10000);
    QCOMPARE(clock.today(), (CalendarDate{2026, 12, 21}));
}

void TestCalendarFollower::clockSetToAnotherDay_data() {
    QTest::addColumn<uint>("message");
    QTest::addColumn<qulonglong>("wParam");
    QTest::newRow("clock set") << uint(WM_TIMECHANGE) << qulonglong(0);
    // The machine slept through midnight: the clocks part as they do when the wall clock is set.
    QTest::newRow("wake-up") << uint(WM_POWERBROADCAST) << qulonglong(PBT_APMRESUMEAUTOMATIC);
}

void TestCalendarFollower::clockSetToAnotherDay() {
    QFETCH(uint, message);
    QFETCH(qulonglong, wParam);
    SteeredClock clock;
    clock.midnightIn(SteeredClock::kDayMs / 2);
    CalendarFollower follower(clock, nullptr);
    QSignalSpy newDay(&follower, &CalendarFollower::newDay);
    follower.start();
    // Within the day: the notice changes nothing.
    clock.setWallClock(3600 * 1000);
    broadcast(message, WPARAM(wParam));
    QCOMPARE(newDay.size(), 0);
    clock.setWallClock(SteeredClock::kDayMs);
    broadcast(message, WPARAM(wParam));
    QCOMPARE(newDay.size(), 1);
    // The same day again is no news.
    broadcast(message, WPARAM(wParam));
    QCOMPARE(newDay.size(), 1);
}

QTEST_GUILESS_MAIN(TestCalendarFollower)
#include "tst_calendarfollower.moc"
