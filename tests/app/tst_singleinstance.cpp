#include "app/singleinstance.h"

#include <QtTest>

using namespace zentrel;

// One program per session on Windows, without a bus: a later start hands the request to show the main
// window to the running one and does not run; once that one has ended, the next start runs.
class TestSingleInstance : public QObject {
    Q_OBJECT

  private slots:
    void laterStartShowsTheRunningMainWindow();
    void requestBeforeTheProgramIsReadyIsKept();
    void nextStartAfterTheEndRuns();
};

void TestSingleInstance::laterStartShowsTheRunningMainWindow() {
    SingleInstance running;
    QVERIFY(running.claim() == SingleInstance::Claim::Run);
    int shown = 0;
    running.setShowMainWindow([&shown] { ++shown; });
    SingleInstance later;
    QVERIFY(later.claim() == SingleInstance::Claim::Shown);
    // The request is taken at once and acted on from the event loop.
    QTRY_COMPARE(shown, 1);
    SingleInstance third;
    QVERIFY(third.claim() == SingleInstance::Claim::Shown);
    QTRY_COMPARE(shown, 2);
}

void TestSingleInstance::requestBeforeTheProgramIsReadyIsKept() {
    SingleInstance running;
    QVERIFY(running.claim() == SingleInstance::Claim::Run);
    SingleInstance later;
    QVERIFY(later.claim() == SingleInstance::Claim::Shown);
    int shown = 0;
    running.setShowMainWindow([&shown] { ++shown; });
    QTRY_COMPARE(shown, 1);
}

void TestSingleInstance::nextStartAfterTheEndRuns() {
    {
        SingleInstance first;
        QVERIFY(first.claim() == SingleInstance::Claim::Run);
    }
    SingleInstance next;
    QVERIFY(next.claim() == SingleInstance::Claim::Run);
    int shown = 0;
    next.setShowMainWindow([&shown] { ++shown; });
    SingleInstance later;
    QVERIFY(later.claim() == SingleInstance::Claim::Shown);
    QTRY_COMPARE(shown, 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
