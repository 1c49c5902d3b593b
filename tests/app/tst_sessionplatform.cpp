// Which platform the program asks Qt for, by the session it starts in.
#include "app/sessionplatform.h"

#include <QtTest>

using namespace zentrel;

class TestSessionPlatform : public QObject {
    Q_OBJECT

  private slots:
    void platform_data();
    void platform();
};

void TestSessionPlatform::platform_data() {
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("platform");
    QTest::newRow("X11 session") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray("x11")
                                 << QByteArray();
    QTest::newRow("Wayland with XWayland") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0")
                                           << QByteArray("wayland") << QByteArray("xcb");
    QTest::newRow("Wayland session type alone")
        << QByteArray() << QByteArray(":1") << QByteArray() << QByteArray("wayland") << QByteArray("xcb");
    QTest::newRow("Wayland without XWayland")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray();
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
    const auto set = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("QT_QPA_PLATFORM", chosen);
    set("DISPLAY", display);
    set("WAYLAND_DISPLAY", waylandDisplay);
    set("XDG_SESSION_TYPE", sessionType);
    preferX11OnWayland();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform);
}

QTEST_GUILESS_MAIN(TestSessionPlatform)
#include "tst_sessionplatform.moc"
