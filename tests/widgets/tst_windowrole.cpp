#include "widgets/fixedstyle.h"

#include <QAccessible>
#include <QWidget>
#include <QtTest>

using namespace zentrel;

// A screen reader finds each window by its role and its caption, whenever Qt first made the window's
// accessible object: a caption set before the role, or anything else that asked for the object early,
// must not leave the window a plain filler.
class TestWindowRole : public QObject {
    Q_OBJECT

  private slots:
    void aWindowHasItsRoleAndCaption_data();
    void aWindowHasItsRoleAndCaption();
};

void TestWindowRole::aWindowHasItsRoleAndCaption_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("askedEarly");
    QTest::addColumn<int>("expected");
    QTest::newRow("frame") << int(WindowRole::Frame) << false << int(QAccessible::Window);
    QTest::newRow("dialog") << int(WindowRole::Dialog) << false << int(QAccessible::Dialog);
    QTest::newRow("frame asked for before its role")
        << int(WindowRole::Frame) << true << int(QAccessible::Window);
    QTest::newRow("dialog asked for before its role")
        << int(WindowRole::Dialog) << true << int(QAccessible::Dialog);
}

void TestWindowRole::aWindowHasItsRoleAndCaption() {
    QFETCH(int, role);
    QFETCH(bool, askedEarly);
    QFETCH(int, expected);
    QWidget window;
    window.setWindowTitle(QStringLiteral("About Zentrel by Malvo"));
    if (askedEarly)
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Client);
    setAccessibleWindowRole(&window, static_cast<WindowRole>(role));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(int(face->role()), expected);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("About Zentrel by Malvo"));
    // The object a screen reader has met stays the window's.
    QCOMPARE(QAccessible::queryAccessibleInterface(&window), face);
}

QTEST_MAIN(TestWindowRole)
#include "tst_windowrole.moc"
