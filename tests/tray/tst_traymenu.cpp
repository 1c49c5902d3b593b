// The exported tray menu as hosts read it, what callers on the bus may be sent, and the window that the
// program may still take away again.
#include "desktop/untouchedwindow.h"
#include "tray/dbusmenu.h"
#include "tray/replybudget.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace zentrel;

namespace {

// A connection of the test's own with a client at the other end: no bus daemon, nobody else on it.
// What is registered on server() is called from client() as a host calls the program.
class PrivateBus {
  public:
    PrivateBus() : m_server(QStringLiteral("unix:tmpdir=") + QDir::tempPath()) {
        QObject::connect(&m_server, &QDBusServer::newConnection,
                         [this](const QDBusConnection& connection) { m_serverSide.emplace(connection); });
        m_clientName = QStringLiteral("client-%1").arg(++s_count);
        m_client.emplace(QDBusConnection::connectToPeer(m_server.address(), m_clientName));
        QTRY_VERIFY(m_serverSide.has_value());
    }
    ~PrivateBus() {
        m_client.reset();
        QDBusConnection::disconnectFromPeer(m_clientName);
    }

    QDBusConnection& server() { return *m_serverSide; }
    QDBusConnection& client() { return *m_client; }

    // A call and its answer, with the event loop running meanwhile so that the other end can answer.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(QString(), path, interface, method);
        message.setArguments(arguments);
        return m_client->call(message, QDBus::BlockWithGui, 2000);
    }

  private:
    static inline int s_count = 0;
    QDBusServer m_server;
    QString m_clientName;
    std::optional<QDBusConnection> m_serverSide;
    std::optional<QDBusConnection> m_client;
};

// The menu of a host that shows no tooltips: the tooltip as a disabled entry, a separator, a choice.
struct ExportedMenu {
    explicit ExportedMenu(const QDBusConnection& connection) {
        toolTip.setEnabled(false);
        separator.setSeparator(true);
        menu = std::make_unique<DBusMenuExporter>(connection, QList<QAction*>{&toolTip, &separator, &close});
    }
    QAction toolTip{QStringLiteral("Dear Anna, you have 72 % of your emotional power")};
    QAction separator;
    QAction close{QStringLiteral("Close")};
    std::unique_ptr<DBusMenuExporter> menu;
};

const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

// The signature a value travels with, however Qt hands it back.
QString signatureOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

// An object on the bus that asks its budget about every call, and remembers the answers.
class BudgetProbe : public QObject, public QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zentrel.Probe")

  public:
    QList<bool> answered;

  public slots:
    Q_SCRIPTABLE int Picture() {
        answered.append(m_budget.mayAnswer(100 * 1024));
        return 1;
    }

  private:
    ReplyBudget m_budget{*this};
};

} // namespace

class TestTrayMenu : public QObject {
    Q_OBJECT

  private slots:
    void label_data();
    void label();
    void entries();
    void clickRunsAfterTheCall();
    void clickOutlivesTheMenu();
    void changedEntryIsAnnounced();
    void entryWithoutTextIsLeftOut();
    void getProperty_data();
    void getProperty();
    void getLayoutOfAParent_data();
    void getLayoutOfAParent();
    void getGroupProperties_data();
    void getGroupProperties();
    void clicksUntilTheEventLoopAreOne();
    void allowance_data();
    void allowance();
    void noAnswerToACallThatWantsNone();
    void callerWithoutAllowanceGetsAShortError();
    void untouchedWindow();
};

void TestTrayMenu::label_data() {
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QString>("label");
    QTest::newRow("plain") << "About Zentrel"
                           << "About Zentrel";
    QTest::newRow("mnemonic") << "&Close"
                              << "_Close";
    QTest::newRow("ampersand") << "Anna && Bob"
                               << "Anna & Bob";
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
    DBusMenuExporter menu(QDBusConnection(QStringLiteral("none")), {&toolTip, &separator, &close});
    QCOMPARE(menu.ids(), QList<int>({1, 2, 3}));
    QCOMPARE(menu.properties(1),
             QVariantMap({{QStringLiteral("label"), toolTip.text()}, {QStringLiteral("enabled"), false}}));
    QCOMPARE(menu.properties(2), QVariantMap({{QStringLiteral("type"), QStringLiteral("separator")}}));
    QCOMPARE(menu.properties(3), QVariantMap({{QStringLiteral("label"), QStringLiteral("Close")}}));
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
    QCOMPARE(closed.size(), 0);
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(menu.click(1));
    QVERIFY(!menu.click(7));
    QCoreApplication::processEvents();
    QCOMPARE(clickedToolTip.size(), 0);
}

// The host has had its answer, so the click is the program's to carry out: the item, and its menu with it,
// may go before the event loop runs again (its watcher ended), and the action runs all the same; one that
// is gone by then, or hidden, does not.
void TestTrayMenu::clickOutlivesTheMenu() {
    QAction close(QStringLiteral("Close"));
    QAction hidden(QStringLiteral("About Zentrel"));
    auto gone = std::make_unique<QAction>(QStringLiteral("O.K."));
    QSignalSpy closed(&close, &QAction::triggered);
    QSignalSpy clickedHidden(&hidden, &QAction::triggered);
    {
        DBusMenuExporter menu(QDBusConnection(QStringLiteral("none")), {&close, &hidden, gone.get()});
        QVERIFY(menu.click(1));
        QVERIFY(menu.click(2));
        QVERIFY(menu.click(3));
    }
    hidden.setVisible(false);
    gone.reset();
    QTRY_COMPARE(closed.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(clickedHidden.size(), 0);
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

// The tooltip's entry before the first reading has no text, and hosts would show it as an empty line: an
// entry without text, or hidden, is left out until it has some, and keeps its id meanwhile. Its coming
// and going is a new layout for the host to read; a change of an entry that stays out is not announced.
void TestTrayMenu::entryWithoutTextIsLeftOut() {
    QAction toolTip;
    toolTip.setEnabled(false);
    QAction separator;
    separator.setSeparator(true);
    QAction close(QStringLiteral("Close"));
    DBusMenuExporter menu(QDBusConnection(QStringLiteral("none")), {&toolTip, &separator, &close});
    QSignalSpy layout(&menu, &DBusMenuExporter::layoutChanged);
    QSignalSpy changed(&menu, &DBusMenuExporter::propertiesChanged);
    QCOMPARE(menu.ids(), QList<int>({2, 3}));
    QVERIFY(!menu.contains(1));
    QVERIFY(menu.properties(1).isEmpty());

    toolTip.setText(QStringLiteral("Dear Anna, you have 72 % of your emotional power"));
    QCOMPARE(layout.size(), 1);
    QCOMPARE(menu.ids(), QList<int>({1, 2, 3}));
    QCOMPARE(menu.properties(1).value(QStringLiteral("label")).toString(), toolTip.text());
    toolTip.setText(QStringLiteral("Dear Anna, you have 73 % of your emotional power"));
    QCOMPARE(layout.size(), 1);
    QCOMPARE(changed.size(), 1);

    toolTip.setVisible(false);
    QCOMPARE(layout.size(), 2);
    QCOMPARE(menu.ids(), QList<int>({2, 3}));
    toolTip.setText(QStringLiteral("Dear Anna, you have 74 % of your emotional power"));
    QCOMPARE(layout.size(), 2);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!menu.click(1));
}

// Every property the protocol defines, of every entry, is answered at once, with its default where the
// entry sets none; an entry or a property that does not exist is an error, also at once.
void TestTrayMenu::getProperty_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("error");
    const QString none;
    QTest::newRow("a label") << 3 << "label"
                             << "s" << QVariant(QStringLiteral("Close")) << none;
    QTest::newRow("a label of a separator") << 2 << "label"
                                            << "s" << QVariant(QString()) << none;
    QTest::newRow("enabled where set off") << 1 << "enabled"
                                           << "b" << QVariant(false) << none;
    QTest::newRow("enabled by default") << 3 << "enabled"
                                        << "b" << QVariant(true) << none;
    QTest::newRow("visible by default") << 1 << "visible"
                                        << "b" << QVariant(true) << none;
    QTest::newRow("the type of a separator") << 2 << "type"
                                             << "s" << QVariant(QStringLiteral("separator")) << none;
    QTest::newRow("the type by default") << 3 << "type"
                                         << "s" << QVariant(QStringLiteral("standard")) << none;
    QTest::newRow("icon-name") << 3 << "icon-name"
                               << "s" << QVariant(QString()) << none;
    QTest::newRow("icon-data") << 3 << "icon-data"
                               << "ay" << QVariant(QByteArray()) << none;
    QTest::newRow("shortcut") << 3 << "shortcut"
                              << "aas" << QVariant() << none;
    QTest::newRow("toggle-type") << 1 << "toggle-type"
                                 << "s" << QVariant(QString()) << none;
    QTest::newRow("toggle-state") << 1 << "toggle-state"
                                  << "i" << QVariant(-1) << none;
    QTest::newRow("children-display of an entry") << 3 << "children-display"
                                                  << "s" << QVariant(QString()) << none;
    QTest::newRow("children-display of the root") << 0 << "children-display"
                                                  << "s" << QVariant(QStringLiteral("submenu")) << none;
    QTest::newRow("a label of the root") << 0 << "label"
                                         << "s" << QVariant(QString()) << none;
    QTest::newRow("disposition") << 3 << "disposition"
                                 << "s" << QVariant(QStringLiteral("normal")) << none;
    QTest::newRow("accessible-desc") << 3 << "accessible-desc"
                                     << "s" << QVariant(QString()) << none;
    const QString invalid = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    QTest::newRow("an entry that does not exist") << 4 << "label" << none << QVariant() << invalid;
    QTest::newRow("a negative id") << -1 << "enabled" << none << QVariant() << invalid;
    QTest::newRow("a property that does not exist") << 3 << "colour" << none << QVariant() << invalid;
}

void TestTrayMenu::getProperty() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, signature);
    QFETCH(QVariant, value);
    QFETCH(QString, error);
    PrivateBus bus;
    ExportedMenu exported(bus.server());
    const QDBusMessage reply = bus.call(QString::fromLatin1(DBusMenuExporter::kObjectPath), kMenuInterface,
                                        QStringLiteral("GetProperty"), {id, name});
    if (!error.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        return;
    }
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QVariant answered = reply.arguments().value(0).value<QDBusVariant>().variant();
    QCOMPARE(signatureOf(answered), signature);
    if (signature == QLatin1String("aas"))
        QVERIFY(qdbus_cast<QList<QStringList>>(answered.value<QDBusArgument>()).isEmpty());
    else
        QCOMPARE(answered, value);
}

void TestTrayMenu::getLayoutOfAParent_data() {
    QTest::addColumn<int>("parent");
    QTest::addColumn<QString>("error");
    const QString invalid = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    QTest::newRow("the root") << 0 << QString();
    QTest::newRow("an entry") << 3 << QString();
    QTest::newRow("an entry that does not exist") << 4 << invalid;
    QTest::newRow("a negative id") << -1 << invalid;
}

void TestTrayMenu::getLayoutOfAParent() {
    QFETCH(int, parent);
    QFETCH(QString, error);
    PrivateBus bus;
    ExportedMenu exported(bus.server());
    const QDBusMessage reply = bus.call(QString::fromLatin1(DBusMenuExporter::kObjectPath), kMenuInterface,
                                        QStringLiteral("GetLayout"), {parent, -1, QStringList()});
    if (!error.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        return;
    }
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.signature(), QStringLiteral("u(ia{sv}av)"));
}

// An entry asked for many times is answered once, ids that name no entry are left out, and no id at all
// asks for every entry; the answer is never larger than the menu.
void TestTrayMenu::getGroupProperties_data() {
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("answered");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("all") << QList<int>() << QStringList() << QList<int>({1, 2, 3})
                         << QStringList({"enabled", "label", "type", "label"});
    QTest::newRow("one entry asked for again and again")
        << QList<int>(100000, 3) << QStringList() << QList<int>({3}) << QStringList({"label"});
    QTest::newRow("unknown ids") << QList<int>({-4, 0x7fffffff, 9, 1, 4}) << QStringList({"enabled"})
                                 << QList<int>({1}) << QStringList({"enabled"});
    QTest::newRow("in the order asked") << QList<int>({3, 1, 3}) << QStringList({"label"})
                                        << QList<int>({3, 1}) << QStringList({"label", "label"});
}

void TestTrayMenu::getGroupProperties() {
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, answered);
    QFETCH(QStringList, keys);
    PrivateBus bus;
    ExportedMenu exported(bus.server());
    const QDBusMessage reply = bus.call(QString::fromLatin1(DBusMenuExporter::kObjectPath), kMenuInterface,
                                        QStringLiteral("GetGroupProperties"),
                                        {QVariant::fromValue(ids), QVariant::fromValue(names)});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QDBusArgument items = reply.arguments().value(0).value<QDBusArgument>();
    QList<int> gotIds;
    QStringList gotKeys;
    items.beginArray();
    while (!items.atEnd()) {
        int id = 0;
        QVariantMap properties;
        items.beginStructure();
        items >> id >> properties;
        items.endStructure();
        gotIds.append(id);
        gotKeys.append(properties.keys());
    }
    items.endArray();
    QCOMPARE(gotIds, answered);
    QCOMPARE(gotKeys, keys);
}

// A host, or anyone, may click faster than the program can act: one action per turn of the event loop.
void TestTrayMenu::clicksUntilTheEventLoopAreOne() {
    QAction close(QStringLiteral("Close"));
    DBusMenuExporter menu(QDBusConnection(QStringLiteral("none")), {&close});
    QSignalSpy closed(&close, &QAction::triggered);
    for (int i = 0; i < 1000; ++i)
        QVERIFY(menu.click(1));
    QTRY_COMPARE(closed.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(closed.size(), 1);
    QVERIFY(menu.click(1));
    QTRY_COMPARE(closed.size(), 2);
}

// A caller's allowance: a burst, then as much again as it has waited for, each caller apart.
void TestTrayMenu::allowance_data() {
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QStringList>("callers");
    QTest::addColumn<QList<bool>>("answered");
    // Eleven pictures of 100 KB at once: ten fit in the burst of 1 MB.
    QTest::newRow("a burst") << QList<qint64>(11, 0) << QStringList(11, ":1.5")
                             << QList<bool>(
                                    {true, true, true, true, true, true, true, true, true, true, false});
    QTest::newRow("another caller has its own")
        << QList<qint64>(12, 0) << (QStringList(11, ":1.5") << ":1.6")
        << QList<bool>({true, true, true, true, true, true, true, true, true, true, false, true});
    // 400 ms after the burst is spent, some 100 KB are there again; 200 ms after, not yet.
    QTest::newRow("filled up again") << (QList<qint64>(11, 0) << 400) << QStringList(12, ":1.5")
                                     << QList<bool>({true, true, true, true, true, true, true, true, true,
                                                     true, false, true});
    QTest::newRow("not yet filled up")
        << (QList<qint64>(11, 0) << 200) << QStringList(12, ":1.5")
        << QList<bool>({true, true, true, true, true, true, true, true, true, true, false, false});
}

void TestTrayMenu::allowance() {
    QFETCH(QList<qint64>, times);
    QFETCH(QStringList, callers);
    QFETCH(QList<bool>, answered);
    BudgetProbe probe;
    ReplyBudget budget(probe);
    QList<bool> got;
    for (qsizetype i = 0; i < times.size(); ++i)
        got.append(budget.take(callers[i], 100 * 1024, times[i]));
    QCOMPARE(got, answered);
}

void TestTrayMenu::noAnswerToACallThatWantsNone() {
    PrivateBus bus;
    BudgetProbe probe;
    bus.server().registerObject(QStringLiteral("/Probe"), &probe, QDBusConnection::ExportScriptableSlots);
    // QDBusConnection::send says that no answer is wanted.
    bus.client().send(QDBusMessage::createMethodCall(
        QString(), QStringLiteral("/Probe"), QStringLiteral("org.zentrel.Probe"), QStringLiteral("Picture")));
    QTRY_COMPARE(probe.answered, QList<bool>({false}));
    const QDBusMessage reply = bus.call(QStringLiteral("/Probe"), QStringLiteral("org.zentrel.Probe"),
                                        QStringLiteral("Picture"), {});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(probe.answered, QList<bool>({false, true}));
}

// A caller that has used up its allowance gets a short error at once instead of each answer, never the
// answer itself, until it has some allowance again.
void TestTrayMenu::callerWithoutAllowanceGetsAShortError() {
    PrivateBus bus;
    BudgetProbe probe;
    bus.server().registerObject(QStringLiteral("/Probe"), &probe, QDBusConnection::ExportScriptableSlots);
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString(), QStringLiteral("/Probe"), QStringLiteral("org.zentrel.Probe"), QStringLiteral("Picture"));
    QList<QDBusPendingCall> pending;
    for (int i = 0; i < 40; ++i)
        pending.append(bus.client().asyncCall(call, 2000));
    QTRY_COMPARE(probe.answered.size(), 40);
    // 4 MB asked for at once against a burst of 1 MB.
    QVERIFY(probe.answered.count(true) >= 10);
    QVERIFY(probe.answered.count(false) > 0);
    for (qsizetype i = 0; i < pending.size(); ++i) {
        QTRY_VERIFY(pending[i].isFinished());
        if (probe.answered[i])
            QVERIFY(!pending[i].isError());
        else
            QCOMPARE(pending[i].error().name(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
    }
}

void TestTrayMenu::untouchedWindow() {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        UntouchedWindow watch(window);
        QVERIFY(watch.stillUntouched());
        QTest::keyClick(edit, Qt::Key_A);
        QVERIFY(!watch.stillUntouched());
    }
    {
        UntouchedWindow watch(window);
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!watch.stillUntouched());
    }
    {
        UntouchedWindow watch(window);
        window.hide();
        QVERIFY(!watch.stillUntouched());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    {
        // Opened by the program: the window manager activates it and places it, and the window stays
        // untouched however long it is left alone; brought back after it lost the focus, it is touched.
        UntouchedWindow watch(window);
        window.repaint();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
        window.move(window.pos() + QPoint(7, 5));
        QTest::qWait(UntouchedWindow::kPlacingTime + 200);
        QVERIFY(watch.stillUntouched());
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&window, &deactivate);
        QVERIFY(watch.stillUntouched());
        QApplication::sendEvent(&window, &activate);
        QVERIFY(!watch.stillUntouched());
    }
    {
        // Moved once it has stood in place a moment: the user moved it.
        UntouchedWindow watch(window);
        window.repaint();
        QTest::qWait(UntouchedWindow::kPlacingTime + 200);
        QVERIFY(watch.stillUntouched());
        window.move(window.pos() + QPoint(7, 5));
        QTRY_VERIFY(!watch.stillUntouched());
    }
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
