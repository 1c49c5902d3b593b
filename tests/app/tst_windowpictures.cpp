// The windows as the user sees them, pixel for pixel: each page of the main window, the chart, the About
// window, the tray popup and the tray pictures at every size a panel asks for, compared with the pictures
// kept beside this file. Every supported Debian release draws them alike; a picture that differs is saved
// in the build tree with the pixels that differ marked, and the test prints where.
//
// Where the faces installed are another version of the Liberation faces than the pictures show, the
// windows are not compared: their glyphs differ, their places do not.
//
// ZENTREL_PICTURES_OUT=DIR saves every picture drawn into DIR; ZENTREL_PICTURES_UPDATE=1 writes them over
// the kept ones (after looking at them).
#include "app/aboutwindow.h"
#include "app/traypopup.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "widgets/bitbtn.h"
#include "widgets/fixedstyle.h"
#include "widgets/iconlibrary.h"
#include "widgets/maskedit.h"

#include "programfixture.h"

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtEndian>
#include <QtTest>

#include <functional>

using namespace zentrel;

namespace {

QString keptPicture(const QString& name) {
    return QStringLiteral(ZENTREL_PICTURES_DIR "/%1.png").arg(name);
}

// The picture given with the pixels that differ from the kept one in red, and how many do.
struct Difference {
    qsizetype pixels = 0;
    QImage marked;
};

Difference difference(const QImage& drawn, const QImage& kept) {
    Difference result;
    result.marked = drawn.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != kept.pixel(x, y)) {
                ++result.pixels;
                result.marked.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    return result;
}

// A window grabbed after its first paint; the text caret shows steadily, so that no blink is caught.
QImage windowPicture(QWidget& window) {
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    QCoreApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The version of the Liberation faces the windows are drawn in, as their head table gives it: "1.07".
QString faceVersion(const QFont& font) {
    const QByteArray head = QRawFont::fromFont(font).fontTable("head");
    if (head.size() < 8)
        return QStringLiteral("unknown");
    return QString::number(qFromBigEndian<qint32>(head.constData() + 4) / 65536.0, 'f', 2);
}

// The kept pictures show the glyphs of the Liberation faces 1.07, those of Debian 12's fonts-liberation.
const QString kKeptFaces = QStringLiteral("1.07");

using Draw = std::function<QImage(ProgramFixture&)>;

QImage mainWindowPage(ProgramFixture& f, const QString& caption) {
    f.form2().showWindow();
    f.form2().setActivePage(caption);
    return windowPicture(f.form2());
}

} // namespace

Q_DECLARE_METATYPE(Draw)

class TestWindowPictures : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void windows_data();
    void windows();
    void trayPictures_data();
    void trayPictures();

  private:
    void compareWithKept(const QString& name, const QImage& drawn);
};

void TestWindowPictures::initTestCase() {
    useFixedStyle();
    // A caret that never blinks is drawn the same at every grab.
    QApplication::setCursorFlashTime(0);
}

void TestWindowPictures::compareWithKept(const QString& name, const QImage& drawn) {
    QVERIFY2(!drawn.isNull(), qPrintable(name + QStringLiteral(": nothing was drawn")));
    if (const QByteArray out = qgetenv("ZENTREL_PICTURES_OUT"); !out.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(out));
        QVERIFY(drawn.save(QString::fromLocal8Bit(out) + u'/' + name + QStringLiteral(".png")));
    }
    if (qgetenv("ZENTREL_PICTURES_UPDATE") == "1") {
        QVERIFY(drawn.save(keptPicture(name)));
        return;
    }
    QImage kept(keptPicture(name));
    QVERIFY2(!kept.isNull(), qPrintable(keptPicture(name) + QStringLiteral(" cannot be read")));
    kept = kept.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), kept.size());
    const Difference diff = difference(drawn, kept);
    if (diff.pixels != 0) {
        // Beside the test program: the fixture works in a folder of its own that goes with it.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/differing-pictures");
        QDir().mkpath(folder);
        drawn.save(folder + u'/' + name + QStringLiteral(".png"));
        diff.marked.save(folder + u'/' + name + QStringLiteral("-marked.png"));
        QFAIL(qPrintable(QStringLiteral("%1: %2 of %3 pixels differ from %4; the picture drawn and its "
                                        "differences marked in red are in %5")
                             .arg(name)
                             .arg(diff.pixels)
                             .arg(qsizetype(drawn.width()) * drawn.height())
                             .arg(keptPicture(name), folder)));
    }
}

void TestWindowPictures::windows_data() {
    QTest::addColumn<Draw>("draw");
    for (const char* page : {"Your Power", "Details", "Setup", "What is Biorhythm ?", "Stop", "Help"}) {
        const QString caption = QString::fromLatin1(page);
        QString name = QStringLiteral("main-") + caption.toLower();
        name.remove(u'?').replace(u' ', u'-');
        while (name.endsWith(u'-'))
            name.chop(1);
        QTest::newRow(qPrintable(name))
            << Draw([caption](ProgramFixture& f) { return mainWindowPage(f, caption); });
    }
    QTest::newRow("main-chart") << Draw([](ProgramFixture& f) {
        f.form2().showWindow();
        f.form2().setActivePage(QStringLiteral("Details"));
        f.form2().MaskEdit2()->setText(QStringLiteral("01/12/26"));
        f.form2().BitBtn8Click();
        return windowPicture(f.form2());
    });
    // The creature's two pictures, one at each tick of the animation.
    QTest::newRow("about-wings-up") << Draw([](ProgramFixture& f) {
        f.about().showWindow();
        f.about().Timer1Timer();
        return windowPicture(f.about());
    });
    QTest::newRow("about-wings-down") << Draw([](ProgramFixture& f) {
        f.about().showWindow();
        f.about().Timer1Timer();
        f.about().Timer1Timer();
        return windowPicture(f.about());
    });
    QTest::newRow("popup") << Draw([](ProgramFixture& f) {
        f.popup().showPopup();
        return windowPicture(f.popup());
    });
}

void TestWindowPictures::windows() {
    QFETCH(Draw, draw);
#ifdef Q_OS_WIN
    QSKIP("the pictures kept show the glyphs of FreeType, which Windows does not draw text with");
#endif
    // Other versions of the faces draw other glyphs at the same places.
    for (const QFont& font :
         {tableFont(QStringLiteral("MS Sans Serif"), 11), timesFont(16), timesFont(17, true)}) {
        const QString found = faceVersion(font);
        if (found != kKeptFaces && qgetenv("ZENTREL_PICTURES_UPDATE") != "1")
            QSKIP(qPrintable(QStringLiteral("the pictures kept show Liberation %1, this system's %2 is %3")
                                 .arg(kKeptFaces, QFontInfo(font).family(), found)));
    }
    ProgramFixture f;
    QTRY_VERIFY(f.startedUp());
    const QImage drawn = draw(f);
    compareWithKept(QString::fromLatin1(QTest::currentDataTag()), drawn);
}

void TestWindowPictures::trayPictures_data() {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("size");
    for (const char* icon : {"1MAINICON", "happy", "attenti", "EMOTIO0", "EMOTIO10", "INTEL5", "PHYSIQ9"}) {
        for (const int size : IconLibrary::kSizes)
            QTest::addRow("tray-%s-%d", QByteArray(icon).toLower().constData(), size)
                << QString::fromLatin1(icon) << size;
    }
}

void TestWindowPictures::trayPictures() {
    QFETCH(QString, icon);
    QFETCH(int, size);
    // As the tray is handed it: the icon's picture at the size the panel asks for.
    const QImage drawn =
        IconLibrary::icon(icon).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), QSize(size, size));
    compareWithKept(QString::fromLatin1(QTest::currentDataTag()), drawn);
}

QTEST_MAIN(TestWindowPictures)
#include "tst_windowpictures.moc"
