/*
 * Broadcasts real window messages and counts what ClockChangeWatch and SleepWatch emit in answer.
 * Each test creates its watches and spies before it calls broadcast, because a message reaches
 * only windows that exist when it is sent. The clock tests wait for the expected count, while the
 * wake-up test handles pending events once and then compares.
 */
#include "desktop/clockchangewatch.h"
#include "desktop/sleepwatch.h"

#include <QtTest>

#include <windows.h>

using namespace zentrel;

// The clock and wake-up notices on Windows, sent the way the system sends them: a broadcast to every
// top-level window.
class TestSystemNotices : public QObject {
    Q_OBJECT

  private slots:
    void clockSetIsTold();
    void wakeUpIsTold_data();
    void wakeUpIsTold();
    void otherBroadcastsAreNotTold();
};

namespace {

void broadcast(UINT message, WPARAM wParam) {
    // The call returns after the windows have answered or been given up on. The 5000 ms limit
    // holds for each window, so a broadcast can take longer in all.
    DWORD_PTR answer = 0;
    QVERIFY(SendMessageTimeoutW(HWND_BROADCAST, message, wParam, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0);
}

} // namespace

void TestSystemNotices::clockSetIsTold() {
    ClockChangeWatch watch;
    QVERIFY(watch.toldAsTheyHappen());
    // Nothing runs while nothing changes.
    QVERIFY(!watch.findChild<QTimer*>(QStringLiteral("clockCheck")));
    QSignalSpy changed(&watch, &ClockChangeWatch::changed);
    broadcast(WM_TIMECHANGE, 0);
    QTRY_COMPARE(changed.size(), 1);
    broadcast(WM_TIMECHANGE, 0);
    QTRY_COMPARE(changed.size(), 2);
}

void TestSystemNotices::wakeUpIsTold_data() {
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("told");
    QTest::newRow("resumed") << int(PBT_APMRESUMEAUTOMATIC) << 1;
    // Going to sleep is no news; the wake-up follows as its own broadcast.
    QTest::newRow("going to sleep") << int(PBT_APMSUSPEND) << 0;
    QTest::newRow("power source changed") << int(PBT_APMPOWERSTATUSCHANGE) << 0;
}

void TestSystemNotices::wakeUpIsTold() {
    QFETCH(int, event);
    QFETCH(int, told);
    SleepWatch watch;
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    broadcast(WM_POWERBROADCAST, WPARAM(event));
    // Lets anything queued by the broadcast arrive before the count, which matters most for the
    // rows that expect 0.
    QCoreApplication::processEvents();
    QCOMPARE(resumed.size(), told);
}

void TestSystemNotices::otherBroadcastsAreNotTold() {
    ClockChangeWatch clock;
    SleepWatch sleep;
    QSignalSpy changed(&clock, &ClockChangeWatch::changed);
    QSignalSpy resumed(&sleep, &SleepWatch::resumed);
    broadcast(WM_SETTINGCHANGE, 0);
    // This one must be told, so a total of 1 shows both that the watch was listening and that
    // WM_SETTINGCHANGE added nothing.
    broadcast(WM_TIMECHANGE, 0);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(resumed.size(), 0);
}

QTEST_GUILESS_MAIN(TestSystemNotices)
#include "tst_systemnotices.moc"
