// Which platform and which platform theme the program asks Qt for, by the session it starts in.
#include "app/sessionplatform.h"

#include <QGuiApplication>
#include <QtTest>

using namespace zentrel;

namespace {

// An empty value removes the variable instead of setting it to nothing, so a column left as
// QByteArray() stands for "not set".
void setVariable(const char* name, const QByteArray& value) {
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row. The
// environment belongs to the whole process, so every test sets the variables its columns name
// again at each row; a value left by the row before would otherwise decide the result.
class TestSessionPlatform : public QObject {
    Q_OBJECT

  private slots:
    void platform_data();
    void platform();
    void theme_data();
    void theme();
    void missingSession_data();
    void missingSession();
};

void TestSessionPlatform::platform_data() {
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("platform");
    // An empty expected platform means that QT_QPA_PLATFORM stays unset and Qt chooses by itself.
    QTest::newRow("X11 session") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray("x11")
                                 << QByteArray();
    // Either the session type or WAYLAND_DISPLAY marks a Wayland session; with DISPLAY set as
    // well, the answer is xcb.
    QTest::newRow("Wayland with XWayland") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0")
                                           << QByteArray("wayland") << QByteArray("xcb");
    QTest::newRow("Wayland session type alone")
        << QByteArray() << QByteArray(":1") << QByteArray() << QByteArray("wayland") << QByteArray("xcb");
    QTest::newRow("Wayland without XWayland") << QByteArray() << QByteArray() << QByteArray("wayland-0")
                                              << QByteArray("wayland") << QByteArray("wayland");
    QTest::newRow("a Wayland display without a session type")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray("wayland");
    // The session type says Wayland, but neither display is there to connect to, so nothing is
    // chosen.
    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray("wayland") << QByteArray();
    // The same session gives xcb in the second row; here the value already set wins and is left as
    // it was.
    QTest::newRow("the user's own choice")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray("wayland");
}

void TestSessionPlatform::platform() {
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, platform);
    setVariable("QT_QPA_PLATFORM", chosen);
    setVariable("DISPLAY", display);
    setVariable("WAYLAND_DISPLAY", waylandDisplay);
    setVariable("XDG_SESSION_TYPE", sessionType);
    // The call reads the four variables and gives its answer through the environment, so it comes
    // after them and the check reads QT_QPA_PLATFORM back. qgetenv gives an empty array for an
    // unset variable, which matches the rows that expect no choice.
    preferX11OnWayland();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform);
}

// Qt reads the desktop's name for its theme only while it is aware of the desktop's settings; a theme
// the user names is taken whatever the desktop, and with it the desktop's settings.
void TestSessionPlatform::theme_data() {
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<bool>("desktopAware");
    // The expected flag follows the chosen theme alone: without one it is false, on GNOME or
    // elsewhere, and with one it is true.
    QTest::newRow("GNOME") << QByteArray("GNOME") << QByteArray() << false;
    QTest::newRow("no desktop named") << QByteArray() << QByteArray() << false;
    QTest::newRow("the user's own theme on GNOME") << QByteArray("GNOME") << QByteArray("gtk3") << true;
    QTest::newRow("the user's own theme elsewhere") << QByteArray() << QByteArray("gnome") << true;
}

void TestSessionPlatform::theme() {
    QFETCH(QByteArray, desktop);
    QFETCH(QByteArray, chosen);
    QFETCH(bool, desktopAware);
    // The flag is static and outlives a row. The GNOME row leaves it false, and without this reset
    // the rows expecting true would fail.
    QGuiApplication::setDesktopSettingsAware(true);
    setVariable("XDG_CURRENT_DESKTOP", desktop);
    setVariable("QT_QPA_PLATFORMTHEME", chosen);
    leaveDesktopThemeOut();
    QCOMPARE(QGuiApplication::desktopSettingsAware(), desktopAware);
    // The user's theme must come through unchanged, and none may be set where none was.
    QCOMPARE(qgetenv("QT_QPA_PLATFORMTHEME"), chosen);
}

// What stops a start before Qt would abort for want of a display, in one line.
void TestSessionPlatform::missingSession_data() {
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QString>("missing");
    const QString none = QStringLiteral("no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set");
    QTest::newRow("X11") << QByteArray() << QByteArray(":0") << QByteArray() << QString();
    QTest::newRow("Wayland") << QByteArray() << QByteArray() << QByteArray("wayland-0") << QString();
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << none;
    // A Wayland display is there, but it is no help to a program told to use xcb: the chosen
    // platform decides which variable is needed.
    QTest::newRow("xcb chosen without DISPLAY")
        << QByteArray("xcb") << QByteArray() << QByteArray("wayland-0")
        << QStringLiteral("no graphical session: QT_QPA_PLATFORM is \"xcb\" and DISPLAY is not set");
    QTest::newRow("wayland chosen without WAYLAND_DISPLAY")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray()
        << QStringLiteral(
               "no graphical session: QT_QPA_PLATFORM is \"wayland\" and WAYLAND_DISPLAY is not set");
    // One usable entry is enough: wayland has no display here, xcb has.
    QTest::newRow("a list with one that works")
        << QByteArray("wayland;xcb") << QByteArray(":0") << QByteArray() << QString();
    QTest::newRow("offscreen needs no display")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << QString();
    // The options after the colon must not hide the platform's name, which needs no display.
    QTest::newRow("vnc with its options")
        << QByteArray("vnc:size=800x600") << QByteArray() << QByteArray() << QString();
}

void TestSessionPlatform::missingSession() {
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QString, missing);
    setVariable("QT_QPA_PLATFORM", chosen);
    setVariable("DISPLAY", display);
    setVariable("WAYLAND_DISPLAY", waylandDisplay);
    // Wayland clients also accept a connection already open, named by this variable. One inherited
    // from the test's own session could pass for a display in the rows that have none.
    qunsetenv("WAYLAND_SOCKET");
    const QString said = missingGraphicalSession();
    if (missing.isEmpty()) {
        QCOMPARE(said, QString());
    } else {
        // The row holds just the start of the message, up to the reason; the two checks below
        // cover the rest.
        QVERIFY2(said.startsWith(missing), qPrintable(said));
        QVERIFY(said.contains(QLatin1String("needs a graphical session")));
        QVERIFY(!said.contains(u'\n'));
    }
}

// Without a GUI application no platform plugin is loaded, so the test can run with no display and
// change the variables freely.
QTEST_GUILESS_MAIN(TestSessionPlatform)
#include "tst_sessionplatform.moc"
