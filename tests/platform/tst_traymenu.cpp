// The exported tray menu as hosts read it, and the window that the program may still take away again.
#include "platform/dbusmenu.h"
#include "platform/untouchedwindow.h"

#include <QAction>
#include <QDBusConnection>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

using namespace zentrel;

// QtTest runs each private slot as a test, but a slot ending in _data fills the table for the slot
// it is named after, which then runs once a row.
class TestTrayMenu : public QObject {
    Q_OBJECT

  private slots:
    void label_data();
    void label();
    void entries();
    void clickRunsAfterTheCall();
    void changedEntryIsAnnounced();
    void untouchedWindow();
};

void TestTrayMenu::label_data() {
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QString>("label");
    QTest::newRow("plain") << "About Zentrel"
                           << "About Zentrel";
    // Qt marks the mnemonic letter with "&" and the menu label with "_", so the marker is swapped
    // and the letter stays.
    QTest::newRow("mnemonic") << "&Close"
                              << "_Close";
    // A doubled ampersand is Qt's way to write a plain one, so it gives one "&" and no mnemonic.
    QTest::newRow("ampersand") << "Anna && Bob"
                               << "Anna & Bob";
    // An underscore in the text is doubled, or the host would take the letter after it, here the
    // b, for a mnemonic.
    QTest::newRow("underscore") << "Dear anna_b, you have 72 %"
                                << "Dear anna__b, you have 72 %";
    QTest::newRow("trailing ampersand") << "Tom &"
                                        << "Tom &";
}

void TestTrayMenu::label() {
    QFETCH(QString, actionText);
    QFETCH(QString, label);
    QCOMPARE(DBusMenuExporter::label(actionText), label);
}

// Each action is one entry in order; only what differs from the defaults is said.
void TestTrayMenu::entries() {
    QAction toolTip(QStringLiteral("Dear Anna, you have 72 % of your emotional power"));
    toolTip.setEnabled(false);
    QAction separator;
    separator.setSeparator(true);
    QAction close(QStringLiteral("Close"));
    // No connection is registered under the name "none" here, so the exporter works without a bus.
    DBusMenuExporter menu(QDBusConnection(QStringLiteral("none")), {&toolTip, &separator, &close});
    QCOMPARE(menu.ids(), QList<int>({1, 2, 3}));
    QCOMPARE(menu.properties(1),
             QVariantMap({{QStringLiteral("label"), toolTip.text()}, {QStringLiteral("enabled"), false}}));
    QCOMPARE(menu.properties(2), QVariantMap({{QStringLiteral("type"), QStringLiteral("separator")}}));
    QCOMPARE(menu.properties(3), QVariantMap({{QStringLiteral("label"), QStringLiteral("Close")}}));
    // Ids count from 1 in list order, so 4 is one past the end; it gives an empty map.
    QVERIFY(menu.properties(4).isEmpty());
}

// A handler may end the program or open a modal box: it runs once the host has had its answer.
void TestTrayMenu::clickRunsAfterTheCall() {
    QAction toolTip(QStringLiteral("tooltip"));
    toolTip.setEnabled(false);
    QAction close(QStringLiteral("Close"));
    DBusMenuExporter menu(QDBusConnection(QStringLiteral("none")), {&toolTip, &close});
    QSignalSpy closed(&close, &QAction::triggered);
    QSignalSpy clickedToolTip(&toolTip, &QAction::triggered);
    QVERIFY(menu.click(2));
    // click(2) has already returned true, yet the signal comes only when QTRY_COMPARE runs the
    // event loop.
    QCOMPARE(closed.size(), 0);
    QTRY_COMPARE(closed.size(), 1);
    // A disabled entry is known, so click() accepts it without triggering it; an id that no entry
    // has gives false.
    QVERIFY(menu.click(1));
    QVERIFY(!menu.click(7));
    QCoreApplication::processEvents();
    QCOMPARE(clickedToolTip.size(), 0);
}

void TestTrayMenu::changedEntryIsAnnounced() {
    QAction toolTip(QStringLiteral("Dear Anna, you have 72 % of your emotional power"));
    DBusMenuExporter menu(QDBusConnection(QStringLiteral("none")), {&toolTip});
    QSignalSpy changed(&menu, &DBusMenuExporter::propertiesChanged);
    const uint before = menu.revision();
    toolTip.setText(QStringLiteral("Dear Anna, you have 73 % of your emotional power"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toInt(), 1);
    QCOMPARE(changed[0][1].toMap().value(QStringLiteral("label")).toString(), toolTip.text());
    QVERIFY(menu.revision() > before);
}

void TestTrayMenu::untouchedWindow() {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        // The limit of 10000 is far longer than the block takes, so only the input can end the
        // watch.
        UntouchedWindow watch(window, 10000);
        QVERIFY(watch.stillUntouched());
        // The key goes to the child field, so the watch has to notice input below the window as
        // well.
        QTest::keyClick(edit, Qt::Key_A);
        QVERIFY(!watch.stillUntouched());
    }
    {
        UntouchedWindow watch(window, 10000);
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!watch.stillUntouched());
    }
    {
        UntouchedWindow watch(window, 50);
        QTest::qWait(100);
        QVERIFY(!watch.stillUntouched());
    }
    {
        // Hiding comes last because the blocks before it need a window on screen.
        UntouchedWindow watch(window, 10000);
        window.hide();
        QVERIFY(!watch.stillUntouched());
    }
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
