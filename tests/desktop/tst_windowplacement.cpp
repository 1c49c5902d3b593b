// Whether the window system is taken to keep the places the program gives its windows, by the platform
// and the X window manager that the session has.
#include "desktop/windowplacement.h"

#include <QtTest>

using namespace zentrel;

class TestWindowPlacement : public QObject {
    Q_OBJECT

  private slots:
    void keepsPlaces_data();
    void keepsPlaces();
};

void TestWindowPlacement::keepsPlaces_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("windowManager");
    QTest::addColumn<bool>("kept");
    QTest::newRow("X11 under openbox") << "xcb"
                                       << "Openbox" << true;
    // An empty name on "xcb" still counts as kept, whereas the same empty name on "wayland" does
    // not: the platform decides there.
    QTest::newRow("X11 with no window manager yet") << "xcb"
                                                    << "" << true;
    QTest::newRow("KWin's XWayland") << "xcb"
                                     << "KWin" << true;
    QTest::newRow("mutter's XWayland") << "xcb"
                                       << "GNOME Shell" << true;
    // The platform is "xcb" as in the rows above, so only the window manager's name can turn the
    // answer to false.
    QTest::newRow("sway's XWayland") << "xcb"
                                     << "wlroots wm" << false;
    QTest::newRow("Wayland") << "wayland"
                             << "" << false;
    // A platform name that is not exactly "wayland" must give the same answer as "wayland" itself.
    QTest::newRow("Wayland over EGL") << "wayland-egl"
                                      << "" << false;
    QTest::newRow("Windows") << "windows"
                             << "" << true;
}

void TestWindowPlacement::keepsPlaces() {
    QFETCH(QString, platform);
    QFETCH(QString, windowManager);
    QFETCH(bool, kept);
    // The qualification is needed: inside this method a plain keepsPlaces would find the test
    // slot, which takes no arguments, and hide the function under test.
    QCOMPARE(zentrel::keepsPlaces(platform, windowManager), kept);
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
