#include "widgets/accessiblerenewal.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

using namespace zentrel;

// A screen reader keeps the states it first read of an object: a control met while hidden must come
// back as a new object once it is shown, one whose states say it is visible.
class TestAccessibleRenewal : public QObject {
    Q_OBJECT

  private slots:
    void aControlShownIsANewObject_data();
    void aControlShownIsANewObject();
};

void TestAccessibleRenewal::aControlShownIsANewObject_data() {
    QTest::addColumn<bool>("byItsPage");
    QTest::newRow("shown itself") << false;
    QTest::newRow("shown with its page") << true;
}

void TestAccessibleRenewal::aControlShownIsANewObject() {
    QFETCH(bool, byItsPage);
    AccessibleRenewal renewal;
    QWidget window;
    auto* page = new QWidget(&window);
    auto* label = new QLabel(QStringLiteral("Best : 16/01/27"), page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* hidden = byItsPage ? page : static_cast<QWidget*>(label);
    hidden->hide();
    QAccessibleInterface* before = QAccessible::queryAccessibleInterface(label);
    QVERIFY(before->state().invisible);
    const QAccessible::Id firstId = QAccessible::uniqueId(before);
    hidden->show();
    QAccessibleInterface* after = QAccessible::queryAccessibleInterface(label);
    QVERIFY(QAccessible::uniqueId(after) != firstId);
    QVERIFY(!after->state().invisible);
    QCOMPARE(after->text(QAccessible::Name), QStringLiteral("Best : 16/01/27"));
    // The window keeps its object: a screen reader knows the active window by it.
    const QAccessible::Id windowId = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&window));
    window.hide();
    window.show();
    QCOMPARE(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&window)), windowId);
}

QTEST_MAIN(TestAccessibleRenewal)
#include "tst_accessiblerenewal.moc"
