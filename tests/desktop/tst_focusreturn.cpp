#include "desktop/focusreturn.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace zentrel;

namespace {

// Three of the program's kind of windows: tool windows, which a window manager such as openbox does not
// hand the focus on to by itself.
struct Windows {
    Windows() {
        for (auto& window : all) {
            window = std::make_unique<QWidget>(nullptr, Qt::Tool);
            window->resize(100, 80);
        }
    }
    QWidget& operator[](int i) { return *all[static_cast<std::size_t>(i)]; }
    std::array<std::unique_ptr<QWidget>, 3> all;
};

bool activate(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class TestFocusReturn : public QObject {
    Q_OBJECT

  private slots:
    void hidingGivesTheFocusBack_data();
    void hidingGivesTheFocusBack();
    void aWindowManagerThatTakesItBackIsAskedOnce_data();
    void aWindowManagerThatTakesItBackIsAskedOnce();
};

void TestFocusReturn::hidingGivesTheFocusBack_data() {
    QTest::addColumn<QList<int>>("activated");
    QTest::addColumn<int>("hiddenFirst");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<int>("shownAfter");
    QTest::addColumn<int>("expected");
    // Window 0 is the main window, 1 the About window or an error box over it, 2 another window.
    QTest::newRow("back to the window the user was in") << QList<int>{0, 1} << -1 << 1 << -1 << 0;
    QTest::newRow("to the last one of several") << QList<int>{2, 0, 1} << -1 << 1 << -1 << 0;
    QTest::newRow("past a window hidden meanwhile") << QList<int>{0, 2, 1} << 2 << 1 << -1 << 0;
    QTest::newRow("not from a window shown after the hiding") << QList<int>{0, 1} << -1 << 1 << 2 << 2;
    QTest::newRow("nowhere when none is left") << QList<int>{1} << -1 << 1 << -1 << -1;
    // The user has gone to another program (-2: no window of ours is active) before the window hides.
    QTest::newRow("not while the user is elsewhere") << QList<int>{0, 1} << -2 << 1 << -1 << -1;
}

void TestFocusReturn::hidingGivesTheFocusBack() {
    QFETCH(QList<int>, activated);
    QFETCH(int, hiddenFirst);
    QFETCH(int, hidden);
    QFETCH(int, shownAfter);
    QFETCH(int, expected);
    Windows windows;
    FocusReturn focusReturn;
    for (int i : activated)
        QVERIFY(activate(windows[i]));
    if (hiddenFirst >= 0)
        windows[hiddenFirst].hide();
    // Another program's window, to the program no window of its own.
    QWindow other;
    if (hiddenFirst == -2) {
        other.resize(100, 80);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(QApplication::activeWindow(), nullptr);
    }
    QTest::qWait(20);
    windows[hidden].hide();
    if (shownAfter >= 0)
        QVERIFY(activate(windows[shownAfter]));
    if (expected >= 0) {
        QTRY_COMPARE(QApplication::activeWindow(), &windows[expected]);
    } else {
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), nullptr);
    }
}

void TestFocusReturn::aWindowManagerThatTakesItBackIsAskedOnce_data() {
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("expectedBack");
    // The window manager hands the focus on to another program's window just after the program gave it
    // back; a user who goes to another program a while later stays there.
    QTest::newRow("the window manager at once") << 0 << true;
    QTest::newRow("the user later") << 1200 << false;
}

void TestFocusReturn::aWindowManagerThatTakesItBackIsAskedOnce() {
    QFETCH(int, afterMs);
    QFETCH(bool, expectedBack);
    Windows windows;
    FocusReturn focusReturn;
    // Another program's window, to the program no window of its own.
    QWindow other;
    other.resize(100, 80);
    other.show();
    const auto otherTakesTheFocus = [&other] {
        other.requestActivate();
        return QTest::qWaitForWindowActive(&other);
    };
    QVERIFY(activate(windows[0]));
    QVERIFY(activate(windows[1]));
    windows[1].hide();
    QTRY_COMPARE(QApplication::activeWindow(), &windows[0]);
    QTest::qWait(20 + afterMs);
    QVERIFY(otherTakesTheFocus());
    if (expectedBack) {
        QTRY_COMPARE(QApplication::activeWindow(), &windows[0]);
        // Only once: the second time it stays where the window manager put it.
        QVERIFY(otherTakesTheFocus());
    }
    QTest::qWait(50);
    QCOMPARE(QApplication::activeWindow(), nullptr);
}

QTEST_MAIN(TestFocusReturn)
#include "tst_focusreturn.moc"
