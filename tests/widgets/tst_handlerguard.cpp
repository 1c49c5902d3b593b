/*
 * Checks that a handler wrapped by a HandlerGuard stops at an exception, which then reaches the
 * guard's presenter as a message under the guard's caption, and that a handler without an error
 * runs with nothing shown. A recorder collects the messages.
 */
#include "model/dateconversionerror.h"
#include "widgets/handlerguard.h"

#include "errorrecorder.h"

#include <QtTest>

using namespace zentrel;

class TestHandlerGuard : public QObject {
    Q_OBJECT

  private slots:
    void errorEndsTheHandlerAndIsShown();
    void handlerWithoutErrorShowsNothing();
};

void TestHandlerGuard::errorEndsTheHandlerAndIsShown() {
    ErrorRecorder errors;
    const HandlerGuard guard(QStringLiteral("Zentrel  by Malvo"), errors.presenter());
    QStringList steps;
    // Declared last, so it is destroyed before the recorder, guard and list its connected handler
    // uses; single shot, so one start gives one message.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, guard.wrap([&] {
        steps << "before";
        throw DateConversionError("31/02/96");
        steps << "after";
    }));
    timer.start(0);
    QTRY_COMPARE(errors.messages().size(), 1);
    QCOMPARE(errors.messages().first(), QStringLiteral("'31/02/96' is not a valid date."));
    QCOMPARE(errors.captions().first(), QStringLiteral("Zentrel  by Malvo"));
    QCOMPARE(steps, QStringList{"before"});
    // The program goes on: the same handler runs again.
    timer.start(0);
    QTRY_COMPARE(errors.messages().size(), 2);
}

void TestHandlerGuard::handlerWithoutErrorShowsNothing() {
    ErrorRecorder errors;
    const HandlerGuard guard(QStringLiteral("Zentrel  by Malvo"), errors.presenter());
    int ran = 0;
    guard.wrap([&] { ran += 2; })();
    QCOMPARE(ran, 2);
    QVERIFY(errors.messages().isEmpty());
}

QTEST_GUILESS_MAIN(TestHandlerGuard)
#include "tst_handlerguard.moc"
