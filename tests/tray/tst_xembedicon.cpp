// Qt's XEmbed tray icon under the program's filter: which presses reach it, and how its tooltip shows.
#include "tray/xembediconfilter.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

using namespace zentrel;

namespace {

// Stands in for Qt's icon widget, which acts on every press it receives: its object name, its size in
// the tray, and the presses it got.
class IconWidget : public QWidget {
  public:
    IconWidget() {
        setObjectName(XEmbedIconFilter::kIconWidgetName);
        setAttribute(Qt::WA_AlwaysShowToolTips);
        // Points from 0 to 21 lie on the icon in both directions; the edge cases of clickOnRelease
        // depend on this size.
        resize(22, 22);
    }
    QList<Qt::MouseButton> presses;

  protected:
    void mousePressEvent(QMouseEvent* event) override { presses.append(event->button()); }
};

const QPoint kOnIcon(11, 17);
const QPoint kBesideIcon(60, 11);

// Finds the tooltip through the application's top-level widgets, since QToolTip does not hand out
// its label. Gives null when no tooltip is visible.
QLabel* shownToolTip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QLabel") && widget->isVisible() && widget->windowType() == Qt::ToolTip)
            return static_cast<QLabel*>(widget);
    }
    return nullptr;
}

} // namespace

class TestXEmbedIcon : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A second call, as from the second and third icons, adds no second filter.
        XEmbedIconFilter::install();
        XEmbedIconFilter::install();
    }

    void clickOnRelease_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left, released on the icon") << Qt::LeftButton << kOnIcon << 1;
        QTest::newRow("right, released on the icon") << Qt::RightButton << kOnIcon << 1;
        QTest::newRow("middle, released on the icon") << Qt::MiddleButton << kOnIcon << 1;
        QTest::newRow("left, released beside the icon") << Qt::LeftButton << kBesideIcon << 0;
        QTest::newRow("right, released beside the icon") << Qt::RightButton << kBesideIcon << 0;
        // The last pixel of a 22 pixel wide icon is at 21, so this release still counts, while x =
        // 22 in the next row is already outside.
        QTest::newRow("left, released on the icon's edge") << Qt::LeftButton << QPoint(21, 21) << 1;
        QTest::newRow("left, released just past it") << Qt::LeftButton << QPoint(22, 11) << 0;
    }
    void clickOnRelease() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release);
        QFETCH(int, clicks);
        IconWidget icon;
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        QTest::mousePress(&icon, button, {}, kOnIcon);
        // The filter holds the press back until the release shows where the button was let go; a
        // press that got through here would make the icon act too early.
        QVERIFY2(icon.presses.isEmpty(), "the press alone reached the icon");
        QTest::mouseRelease(&icon, button, {}, release);
        // With clicks at 0 the expected list is empty, with 1 it holds the button once, so a press
        // delivered twice or with another button fails too.
        QCOMPARE(icon.presses, QList<Qt::MouseButton>(clicks, button));
    }

    // The program's own windows get their presses at once.
    void otherWidgetsUntouched() {
        IconWidget other;
        // Only the object name differs from the icon of the other tests, so the name alone must
        // keep the filter away.
        other.setObjectName(QStringLiteral("Form4"));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::mousePress(&other, Qt::LeftButton, {}, kOnIcon);
        // Checked before the release, because a press that was merely delayed would also have
        // arrived by the end.
        QCOMPARE(other.presses, QList<Qt::MouseButton>{Qt::LeftButton});
        QTest::mouseRelease(&other, Qt::LeftButton, {}, kBesideIcon);
    }

    // Apart from the first, the names hold what rich text would change: tags and entities would be
    // interpreted, and two blanks would shrink to one.
    void toolTipIsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Anna");
        QTest::newRow("markup") << QStringLiteral("A&B <i>x</i>");
        QTest::newRow("a leading tag") << QStringLiteral("<b>Bo</b>");
        QTest::newRow("an entity") << QStringLiteral("&lt;3");
        QTest::newRow("two blanks") << QStringLiteral("Jo  Ann");
    }
    void toolTipIsPlainText() {
        QFETCH(QString, name);
        const QString text = QStringLiteral("Dear %1, you have 72 % of your emotional power").arg(name);
        IconWidget icon;
        icon.setToolTip(text);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        // Sent directly, so the test neither moves the pointer nor waits for the hover delay.
        QHelpEvent help(QEvent::ToolTip, kOnIcon, icon.mapToGlobal(kOnIcon));
        QCoreApplication::sendEvent(&icon, &help);
        QLabel* tip = shownToolTip();
        QVERIFY(tip);

        // What the tooltip shows is drawn as the text would be drawn as plain text, on one line.
        QLabel plain(text);
        plain.setTextFormat(Qt::PlainText);
        // This label keeps the default automatic text format, so it interprets the tooltip's text
        // as Qt does, markup included, and can be compared with the plain one.
        QLabel shown(tip->text());
        shown.setWordWrap(tip->wordWrap());
        for (QLabel* label : {&plain, &shown}) {
            // Both labels take the tooltip's font, as otherwise size and pixels could differ for
            // reasons other than the text.
            label->setFont(tip->font());
            label->adjustSize();
        }
        QCOMPARE(shown.size(), plain.size());
        QCOMPARE(shown.grab().toImage(), plain.grab().toImage());
        // The two labels above are laid out apart from the tooltip, so its own height must show
        // that it did not wrap.
        QVERIFY2(tip->height() < 2 * tip->fontMetrics().lineSpacing(),
                 "the tooltip takes more than one line");

        QToolTip::hideText();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestXEmbedIcon)
#include "tst_xembedicon.moc"
