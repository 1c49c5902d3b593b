#include "model/clock.h"
#include "model/reading.h"
#include "ui/mainwindow.h"
#include "ui/monthchart.h"
#include "widgets/bitbtn.h"
#include "widgets/maskedit.h"

#include "windowfixture.h"

#include <QAccessible>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

using namespace zentrel;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);

// The main window with a birth date and a first day, on 20 December 2026.
struct ChartFixture : WindowFixture {
    explicit ChartFixture(const char* birth, const char* firstDay, const char* pattern = "dd/MM/yyyy")
        : WindowFixture(pattern) {
        form.setBirthDate(QString::fromLatin1(birth));
        form.MaskEdit2()->setText(QString::fromLatin1(firstDay));
    }
    QString label(const char* name) { return form.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    void click(const char* button) { form.findChild<TBitBtn*>(QString::fromLatin1(button))->click(); }
    QImage grab() { return form.grab().toImage(); }
    QStringList chartTexts() {
        QStringList texts{form.chart().ChartDate()};
        for (const char* name : {"Label20", "Label21", "Label44", "Label22", "Label23", "Label24", "Label25",
                                 "Label26", "Label27"})
            texts << label(name);
        return texts;
    }
};

QString dayRow(int spaces, const QStringList& days, bool trailing) {
    QString row(spaces, u' ');
    for (const QString& day : days)
        row += day + QStringLiteral("    ");
    if (!trailing)
        row.chop(4);
    return row;
}

} // namespace

class TestMonthChart : public QObject {
    Q_OBJECT

  private slots:
    void levelPlaces_data();
    void levelPlaces();
    void dayFirstExample();
    void aScreenReaderReadsTheChart();
    void aStepIsAnnounced();
    void theReadingIsWhatIsDrawn();
    void curvesAndGrid();
    void chartSurvivesRepaint();
    void showMeStartsFromAnErasedPicture();
    void eachStepIsOnScreenAtOnce();
    void monthFirstLocale();
    void acrossTheEndOfFebruary();
    void nextThenPriorGivesTheSameChart();
    void showMeCloseShowMe();
    void stepsFromTheDayNumber();
    void ownBirthDateChartsTheFirstDaysOfLife();
    void invalidFirstDay();
};

void TestMonthChart::levelPlaces_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("y");
    const int rows[][2] = {{100, 50}, {50, 175}, {0, 300},  {1, 298},
                           {3, 292},  {99, 52},  {49, 178}, {51, 172}};
    for (const auto& row : rows)
        QTest::addRow("%d", row[0]) << row[0] << row[1];
}

void TestMonthChart::levelPlaces() {
    QFETCH(int, level);
    QFETCH(int, y);
    QCOMPARE(MonthChart::levelY(level), y);
}

void TestMonthChart::dayFirstExample() {
    // Born on the chart's first day, Wednesday 5 March 1997: the day counts run from 0 to 29.
    ChartFixture f("05/03/97", "05/03/97");
    f.click("BitBtn8");
    QVERIFY(f.errors.messages().isEmpty());
    QVERIFY(f.form.isVisible());
    QCOMPARE(f.form.size(), QSize(630, 430));
    QVERIFY(f.form.TabbedNotebook1()->isHidden());
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("03/04/97"));
    QStringList odd;
    QStringList even;
    for (int i = 0; i < 30; ++i) {
        const QString day =
            QString::fromStdString(DateRules::FormatDate(*toDayNumber({1997, 3, 5}) + i, "dd/mm/yy")).left(5);
        (i % 2 == 0 ? odd : even) << day;
    }
    QCOMPARE(odd.first(), QStringLiteral("05/03"));
    QCOMPARE(odd.last(), QStringLiteral("02/04"));
    QCOMPARE(f.label("Label20"), dayRow(5, odd, true));
    QCOMPARE(f.label("Label21"), dayRow(12, even, false));
    const QStringList weekdays{"We", "Th", "Fr", "Sa", "Su", "Mo", "Tu"};
    QString weekdayRow = QStringLiteral("  ");
    for (int i = 0; i < 30; ++i)
        weekdayRow += weekdays[i % 7] + (i < 29 ? QStringLiteral(" ") : QString());
    QCOMPARE(f.label("Label44"), weekdayRow);
    // Emotional 100 on day 7 only, 0 on day 21; intellectual 100 on day 8, 0 on 25; physical 100 on days
    // 6 and 29 (the last day counts too), 0 on day 17.
    QCOMPARE(f.label("Label22"), QStringLiteral("Best : 12/03/97"));
    QCOMPARE(f.label("Label23"), QStringLiteral("Worst : 26/03/97"));
    QCOMPARE(f.label("Label24"), QStringLiteral("Best : 13/03/97"));
    QCOMPARE(f.label("Label25"), QStringLiteral("Worst : 30/03/97"));
    QCOMPARE(f.label("Label26"), QStringLiteral("Best : 11/03/97 03/04/97"));
    QCOMPARE(f.label("Label27"), QStringLiteral("Worst : 22/03/97"));
    // The shared reading holds the last day's levels.
    QCOMPARE(f.reading.DayCount, 29);
}

void TestMonthChart::aScreenReaderReadsTheChart() {
    ChartFixture f("05/03/97", "05/03/97");
    QWidget* reading = f.form.findChild<QWidget*>(QStringLiteral("ChartReading"));
    QVERIFY(reading);
    QVERIFY(reading->isHidden());
    f.click("BitBtn8");
    QVERIFY(reading->isVisible());
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(reading);
    QCOMPARE(chart->role(), QAccessible::Chart);
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Hello, here is your power for this month..."));
    // Each cycle's days by its heading, whole even where a label cuts them off, then every day in order.
    const QString description = chart->text(QAccessible::Description);
    QVERIFY2(description.startsWith(QStringLiteral(
                 "Critical Emotional Days: Best : 12/03/97; Worst : 26/03/97. Critical Intellectual Days: "
                 "Best : 13/03/97; Worst : 30/03/97. Critical Physical Days: Best : 11/03/97 03/04/97; "
                 "Worst : 22/03/97. Days: We 05/03, Th 06/03, Fr 07/03, ")),
             qPrintable(description));
    QVERIFY2(description.endsWith(QStringLiteral("We 02/04, Th 03/04.")), qPrintable(description));
    QCOMPARE(description.count(u','), 29);
    // A step rewrites it; Close takes the chart away from the Tab key.
    f.click("BitBtn6");
    QVERIFY(chart->text(QAccessible::Description).contains(QStringLiteral("Days: Fr 04/04, ")));
    f.click("BitBtn4");
    QVERIFY(reading->isHidden());
    // It draws nothing over the chart: the window's picture with it is the picture without it.
    f.click("BitBtn8");
    const QImage with = f.grab();
    reading->setAttribute(Qt::WA_DontShowOnScreen);
    reading->hide();
    QCOMPARE(f.grab(), with);
}

void TestMonthChart::aStepIsAnnounced() {
    // The focus stays on the step button: a notification that comes into view says the new month, and
    // nothing of it stays to be said again when the chart comes next.
    ChartFixture f("05/03/97", "05/03/97");
    QWidget* announcement = f.form.findChild<QWidget*>(QStringLiteral("ChartAnnouncement"));
    QVERIFY(announcement);
    f.click("BitBtn8");
    QVERIFY(!announcement->isVisible());
    f.click("BitBtn6");
    QVERIFY(announcement->isVisible());
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcement);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name),
             QStringLiteral("Hello, here is your power for this month..."));
    const QString next = notification->text(QAccessible::Description);
    QVERIFY2(next.startsWith(QStringLiteral("Critical Emotional Days: Best :")), qPrintable(next));
    QVERIFY2(next.contains(QStringLiteral("Days: Fr 04/04, Sa 05/04, ")), qPrintable(next));
    f.click("BitBtn5");
    QVERIFY(QAccessible::queryAccessibleInterface(announcement)
                ->text(QAccessible::Description)
                .contains(QStringLiteral("Days: We 05/03, ")));
    // It draws nothing and takes no place.
    QVERIFY(announcement->size().isEmpty());
    f.click("BitBtn4");
    f.click("BitBtn8");
    QVERIFY(!announcement->isVisible());
}

void TestMonthChart::theReadingIsWhatIsDrawn() {
    ChartFixture f("05/03/97", "05/03/97");
    QWidget* reading = f.form.findChild<QWidget*>(QStringLiteral("ChartReading"));
    QWidget* announcement = f.form.findChild<QWidget*>(QStringLiteral("ChartAnnouncement"));
    const auto description = [reading] {
        return QAccessible::queryAccessibleInterface(reading)->text(QAccessible::Description);
    };
    f.click("BitBtn8");
    f.click("BitBtn6");
    QVERIFY(description().contains(QStringLiteral("Days: Fr 04/04, ")));
    QVERIFY(announcement->isVisible());
    f.click("BitBtn4");
    // A first day that names no day leaves the chart empty when the window comes back: so is its reading.
    f.form.MaskEdit2()->setText(QStringLiteral("99/99/99"));
    f.form.setActivePage(QStringLiteral("Details"));
    f.form.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QWidget* showMe = f.form.findChild<QWidget*>(QStringLiteral("BitBtn8"));
    showMe->setFocus(Qt::TabFocusReason);
    QTest::keyClick(showMe, Qt::Key_Space);
    QCOMPARE(f.errors.messages().size(), 1);
    f.form.showWindow();
    QImage empty(MonthChart::kChartLayoutSize, QImage::Format_RGB32);
    empty.fill(kSilver);
    QCOMPARE(f.form.chart().picture(), empty);
    QCOMPARE(description(), QStringLiteral("No curves are drawn."));
    QVERIFY(!announcement->isVisible());
    // The window shown again from the tray, on "Your Power", says nothing of the page it does not show.
    f.form.setActivePage(QStringLiteral("Your Power"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form);
    QCOMPARE(window->text(QAccessible::Description), QString());
    // A month step from there fails as well, and leaves the chart as empty.
    f.click("BitBtn6");
    QCOMPARE(f.errors.messages().size(), 2);
    QCOMPARE(f.form.chart().picture(), empty);
    QCOMPARE(description(), QStringLiteral("No curves are drawn."));
    QVERIFY(!announcement->isVisible());
    f.click("BitBtn4");
    QVERIFY(window->text(QAccessible::Description).contains(QStringLiteral("Emotional 0 percent")));
    // Close goes back to the page in front, and the focus to a control on it, not to Show Me behind it.
    QCOMPARE(f.form.activePage(), QStringLiteral("Your Power"));
    QTRY_VERIFY(f.form.focusWidget());
    QVERIFY2(f.form.focusWidget()->isVisible(), qPrintable(f.form.focusWidget()->objectName()));
    f.form.setActivePage(QStringLiteral("Details"));
    f.form.MaskEdit2()->setText(QStringLiteral("05/03/97"));
    f.click("BitBtn8");
    QVERIFY(description().contains(QStringLiteral("Days: We 05/03, ")));
}

void TestMonthChart::curvesAndGrid() {
    ChartFixture f("05/03/97", "05/03/97");
    f.click("BitBtn8");
    const QImage image = f.grab();
    // Emotional 100 on day 7 at (170, 50); emotional 0 on day 21 at (450, 300); the red pen is 5 wide.
    QCOMPARE(image.pixelColor(170, 48), kRed);
    QCOMPARE(image.pixelColor(450, 301), kRed);
    QCOMPARE(image.pixelColor(450, 305), kSilver);
    // All three start at 50, at (30, 175), where the physical curve, drawn last, lies on top.
    QCOMPARE(image.pixelColor(30, 175), QColor(0, 255, 0));
    // Grid lines away from the curves, and the silver between them.
    QCOMPARE(image.pixelColor(330, 60), kBlack);
    QCOMPARE(image.pixelColor(340, 100), kBlack);
    QCOMPARE(image.pixelColor(340, 110), kSilver);
    QCOMPARE(image.pixelColor(620, 100), kSilver);
}

void TestMonthChart::chartSurvivesRepaint() {
    ChartFixture f("05/03/97", "05/03/97");
    f.click("BitBtn8");
    QWidget cover;
    cover.setGeometry(f.form.geometry());
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    f.form.repaint();
    QCOMPARE(f.grab().pixelColor(170, 48), kRed);
}

void TestMonthChart::monthFirstLocale() {
    ChartFixture f("01/01/97", "01/31/97", "M/d/yy");
    f.click("BitBtn8");
    QVERIFY(f.errors.messages().isEmpty());
    QCOMPARE(f.label("Label20").mid(5, 5), QStringLiteral("01/31"));
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("03/01/97"));
    f.click("BitBtn6");
    QCOMPARE(f.label("Label20").mid(5, 5), QStringLiteral("03/02"));
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("03/31/97"));
}

void TestMonthChart::acrossTheEndOfFebruary() {
    ChartFixture f("01/01/97", "15/02/97");
    f.click("BitBtn8");
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("16/03/97"));
    f.form.MaskEdit2()->setText(QStringLiteral("31/01/97"));
    f.click("BitBtn4");
    f.click("BitBtn8");
    f.click("BitBtn6");
    QCOMPARE(f.label("Label20").mid(5, 5), QStringLiteral("02/03"));
}

void TestMonthChart::nextThenPriorGivesTheSameChart() {
    ChartFixture f("24/12/65", "05/03/97");
    f.click("BitBtn8");
    const QStringList texts = f.chartTexts();
    const QImage picture = f.form.chart().picture();
    f.click("BitBtn6");
    QCOMPARE(f.label("Label20").mid(5, 5), QStringLiteral("04/04"));
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("03/05/97"));
    f.click("BitBtn5");
    QCOMPARE(f.chartTexts(), texts);
    QVERIFY(f.form.chart().picture() == picture);
    f.click("BitBtn5");
    QCOMPARE(f.label("Label20").mid(5, 5), QStringLiteral("03/02"));
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("04/03/97"));
}

void TestMonthChart::showMeCloseShowMe() {
    ChartFixture f("24/12/65", "05/03/97");
    f.click("BitBtn8");
    f.click("BitBtn4");
    QCOMPARE(f.form.size(), QSize(349, 285));
    QCOMPARE(f.form.pos(), QPoint(131, 95));
    QVERIFY(!f.form.TabbedNotebook1()->isHidden());
    QVERIFY(f.form.findChild<QLabel*>(QStringLiteral("Label44"))->isHidden());
    // Close erases the chart and puts today's reading back.
    QCOMPARE(f.form.chart().picture().pixelColor(170, 48), kSilver);
    QCOMPARE(f.reading.DayCount, *toDayNumber({2026, 12, 20}) - *toDayNumber({1965, 12, 24}));
    f.form.MaskEdit2()->setText(QStringLiteral("10/06/98"));
    f.click("BitBtn8");
    QVERIFY(f.label("Label20").startsWith(QStringLiteral("     10/06    12/06")));
    QVERIFY(!f.label("Label20").contains(QStringLiteral("05/03")));
    QVERIFY(f.label("Label21").startsWith(QStringLiteral("            11/06")));
}

void TestMonthChart::stepsFromTheDayNumber() {
    // 10 December 2065 is in the last days of the 100 years from the birth date; its chart ends in 2066,
    // whose digits would read back as 1966.
    ChartFixture f("24/12/65", "10/12/65");
    f.click("BitBtn8");
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("08/01/66"));
    const int lastDay = *toDayNumber({2066, 1, 8}) - *toDayNumber({1965, 12, 24});
    QCOMPARE(f.reading.DayCount, lastDay);
    f.click("BitBtn6");
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("07/02/66"));
    QCOMPARE(f.reading.DayCount, lastDay + 30);
    f.click("BitBtn5");
    QCOMPARE(f.reading.DayCount, lastDay);
    QVERIFY(f.errors.messages().isEmpty());
}

void TestMonthChart::ownBirthDateChartsTheFirstDaysOfLife() {
    ChartFixture f("24/12/65", "24/12/65");
    f.click("BitBtn8");
    QVERIFY(f.errors.messages().isEmpty());
    QVERIFY(f.label("Label20").startsWith(QStringLiteral("     24/12    26/12")));
    // Day 0 is the birth date: the emotional level is 100 on day 7 and 0 on day 21.
    QCOMPARE(f.label("Label22"), QStringLiteral("Best : 31/12/65"));
    QCOMPARE(f.label("Label23"), QStringLiteral("Worst : 14/01/66"));
    QCOMPARE(f.reading.DayCount, 29);
    f.click("BitBtn6");
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("21/02/66"));
    QCOMPARE(f.reading.DayCount, 59);
}

void TestMonthChart::invalidFirstDay() {
    ChartFixture f("24/12/65", "99/99/99");
    f.click("BitBtn8");
    QCOMPARE(f.errors.messages(), QStringList{QStringLiteral("'99/99/99' is not a valid date.")});
    QVERIFY(f.form.isHidden());
    QCOMPARE(f.form.size(), QSize(630, 430));
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("99/99/99"));
    f.form.showWindow();
    f.click("BitBtn6");
    QCOMPARE(f.errors.messages().size(), 2);
    f.click("BitBtn4");
    QCOMPARE(f.form.size(), QSize(349, 285));
    f.form.MaskEdit2()->setText(QStringLiteral("05/03/97"));
    f.click("BitBtn8");
    QCOMPARE(f.errors.messages().size(), 2);
    QCOMPARE(f.form.chart().ChartDate(), QStringLiteral("03/04/97"));
    // An invalid birth date fails the same way.
    f.click("BitBtn4");
    f.form.setBirthDate(QStringLiteral("31/02/96"));
    f.click("BitBtn8");
    QCOMPARE(f.errors.messages().last(), QStringLiteral("'31/02/96' is not a valid date."));
}

void TestMonthChart::showMeStartsFromAnErasedPicture() {
    ChartFixture f("24/12/65", "05/03/97");
    f.form.BitBtn8Click();
    const QImage first = f.form.chart().picture();
    f.click("BitBtn4");
    // A chart drawn while nobody sees it leaves nothing under the next one.
    f.form.BitBtn6Click();
    QVERIFY(f.form.chart().picture() != first);
    f.form.BitBtn8Click();
    QVERIFY(f.errors.messages().isEmpty());
    QVERIFY(f.form.chart().picture() == first);
}

void TestMonthChart::eachStepIsOnScreenAtOnce() {
    ChartFixture f("24/12/65", "05/03/97");
    f.form.BitBtn8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // What the screen holds right after a click, before any event is handled, is the whole new chart:
    // curves, day rows, weekdays and best and worst days alike.
    const auto onScreen = [&f] {
        return f.form.screen()->grabWindow(f.form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [&f] { return f.grab().convertToFormat(QImage::Format_RGB32); };
    for (const char* button : {"BitBtn6", "BitBtn6", "BitBtn5"}) {
        const QImage before = onScreen();
        f.click(button);
        const QImage after = onScreen();
        QVERIFY2(after != before, button);
        QVERIFY2(after == fresh(), button);
    }
    // A step that fails shows at once what it left: the grid without curves.
    f.form.setBirthDate(QStringLiteral("31/02/96"));
    const QImage before = onScreen();
    f.click("BitBtn6");
    QCOMPARE(f.errors.messages().size(), 1);
    const QImage after = onScreen();
    QVERIFY(after != before);
    QVERIFY(after == fresh());
}

QTEST_MAIN(TestMonthChart)
#include "tst_monthchart.moc"
