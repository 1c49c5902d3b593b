#include "widgets/hiddenfocus.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace zentrel;

// A screen reader takes a control that says it can be focused for one the user can reach: a control out
// of view says so only once it is back in view, and then takes the focus as it did before.
class TestHiddenFocus : public QObject {
    Q_OBJECT

  private slots:
    void aControlOutOfViewIsNotFocusable_data();
    void aControlOutOfViewIsNotFocusable();
    void theNotebookKeepsItsTabsFocus();
};

namespace {

bool focusable(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->state().focusable;
}

} // namespace

void TestHiddenFocus::aControlOutOfViewIsNotFocusable_data() {
    QTest::addColumn<QString>("outOfView");
    QTest::newRow("on a page behind") << QStringLiteral("page");
    QTest::newRow("hidden before its window first came") << QStringLiteral("control");
    QTest::newRow("in a hidden window") << QStringLiteral("window");
}

void TestHiddenFocus::aControlOutOfViewIsNotFocusable() {
    QFETCH(QString, outOfView);
    HiddenFocus hiddenFocus;
    QWidget window;
    auto* notebook = new QTabWidget(&window);
    auto* front = new QWidget;
    auto* first = new QLineEdit(front);
    notebook->addTab(front, QStringLiteral("Front"));
    auto* behind = new QWidget;
    auto* button = new QPushButton(QStringLiteral("OK"), behind);
    button->setFocusPolicy(Qt::TabFocus);
    notebook->addTab(behind, QStringLiteral("Behind"));
    auto* chartButton = new QPushButton(QStringLiteral("Close"), &window);
    chartButton->setFocusPolicy(Qt::StrongFocus);
    chartButton->hide();
    QWidget* control = outOfView == QLatin1String("control") ? chartButton : static_cast<QWidget*>(button);
    const Qt::FocusPolicy own = control->focusPolicy();
    if (outOfView == QLatin1String("window"))
        notebook->setCurrentWidget(behind);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(focusable(notebook->currentWidget() == front ? static_cast<QWidget*>(first) : button));

    if (outOfView == QLatin1String("window"))
        window.hide();
    QVERIFY(!control->isVisible());
    QVERIFY(!focusable(control));
    QCOMPARE(control->focusPolicy(), Qt::NoFocus);

    if (outOfView == QLatin1String("page"))
        notebook->setCurrentWidget(behind);
    else
        (outOfView == QLatin1String("control") ? control : &window)->show();
    QVERIFY(control->isVisible());
    QVERIFY(focusable(control));
    QCOMPARE(control->focusPolicy(), own);
    // And the keyboard reaches it again (a window shown again is not made active off screen).
    if (outOfView == QLatin1String("window"))
        return;
    notebook->tabBar()->setFocus();
    for (int stop = 0; stop < 4 && !control->hasFocus(); ++stop)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(control->hasFocus());
}

void TestHiddenFocus::theNotebookKeepsItsTabsFocus() {
    // The notebook passes the focus on to its tabs, and Qt passes a policy set on the notebook on to them.
    HiddenFocus hiddenFocus;
    QWidget window;
    auto* notebook = new QTabWidget(&window);
    notebook->addTab(new QWidget, QStringLiteral("Front"));
    QTabBar* tabs = notebook->tabBar();
    tabs->setFocusPolicy(Qt::StrongFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    notebook->hide();
    QVERIFY(!focusable(notebook));
    QVERIFY(!focusable(tabs));
    notebook->show();
    QCOMPARE(notebook->focusPolicy(), Qt::TabFocus);
    QCOMPARE(tabs->focusPolicy(), Qt::StrongFocus);
}

QTEST_MAIN(TestHiddenFocus)
#include "tst_hiddenfocus.moc"
