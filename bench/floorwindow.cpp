/*
 * Builds a small always-on-top window of tabs that can turn into the month chart and back. Both
 * views live in the one window: showMe hides the tabs and the hide button, makes the chart on
 * first use and enlarges the window, and closeChart, reached through the chart's closed signal,
 * reverses that. The levels and the date in the greeting are taken once, in the constructor,
 * whereas the chart starts from the current date at each showMe.
 */
#include "floorwindow.h"

#include "floorchart.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

namespace {

QFont tableFont(const char* family, int pixelSize, bool bold = false) {
    QFont result(QString::fromLatin1(family));
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

} // namespace

FloorWindow::FloorWindow(const QString& name, QDate birth, const std::array<int, 3>& levels)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), m_birth(birth) {
    setWindowTitle(QStringLiteral("Zentrel by Malvo"));
    setFont(tableFont("MS Sans Serif", 11));
    setFixedSize(349, 283);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(silver);
    setAutoFillBackground(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(0, 1, 349, 247);
    m_tabs->tabBar()->setFont(tableFont("MS Sans Serif", 12));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));
    m_tabs->tabBar()->setExpanding(false);
    auto* power = new QWidget;
    // Made before the page's other children, so that they stack above the picture.
    auto* clouds = new QLabel(power);
    clouds->setGeometry(-8, -2, 357, 233);
    clouds->setScaledContents(true);
    clouds->setPixmap(QPixmap(QStringLiteral(":/pictures/clouds.png")));
    auto* greeting = new QLabel(QStringLiteral("Hello %1, this is for today, %2.")
                                    .arg(name, QDate::currentDate().toString(u"dd/MM/yy")),
                                power);
    greeting->setGeometry(2, 6, 339, 19);
    greeting->setFont(tableFont("Times New Roman", 17, true));
    greeting->setAlignment(Qt::AlignHCenter);
    // A label leaves its background unpainted unless it fills it itself; without that the white
    // text would stand directly on the picture.
    QPalette blue = greeting->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    blue.setColor(QPalette::WindowText, Qt::white);
    greeting->setPalette(blue);
    greeting->setAutoFillBackground(true);
    const char* const captions[3] = {"Emotional", "Intellectual", "Physical "};
    const int lefts[3] = {28, 134, 238};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), power);
        caption->move(lefts[i] - 10, 28);
        caption->setFont(tableFont("Times New Roman", 21));
        auto* meter = new QProgressBar(power);
        meter->setOrientation(Qt::Vertical);
        meter->setGeometry(lefts[i], 52, 75, 157);
        // A progress bar runs from 0 to 100 by default, so a level from 0 to 100 is set unscaled.
        meter->setValue(levels[i]);
        meter->setFont(tableFont("Times New Roman", 24));
    }
    m_tabs->addTab(power, QStringLiteral("Your Power"));
    auto* details = new QWidget;
    auto* showMeButton = new QPushButton(QStringLiteral("Show Me"), details);
    showMeButton->setGeometry(110, 186, 129, 25);
    connect(showMeButton, &QPushButton::clicked, this, &FloorWindow::showMe);
    m_tabs->addTab(details, QStringLiteral("Details"));
    for (const char* caption : {"Setup", "What is Biorhythm ?", "Stop", "Help"})
        m_tabs->addTab(new QWidget, QString::fromLatin1(caption));

    m_hide = new QPushButton(QStringLiteral("CLICK HERE TO HIDE THIS WINDOW"), this);
    m_hide->setGeometry(8, 252, 335, 29);
    connect(m_hide, &QPushButton::clicked, this, &QWidget::hide);
}

// Centres only on the first call: with the screen's centre at (959, 539), the 349 by 283 window
// goes to (785, 398).
void FloorWindow::open() {
    if (!m_placed) {
        m_placed = true;
        move(screen()->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

// The window is hidden while its contents, place and size change, and shown again only when the
// chart is filled.
void FloorWindow::showMe() {
    hide();
    m_tabs->hide();
    m_hide->hide();
    if (!m_chart) {
        m_chart = new FloorChart(m_birth, this);
        // Connected only where the chart is made; once per showMe would run closeChart several
        // times for one click.
        connect(m_chart, &FloorChart::closed, this, &FloorWindow::closeChart);
    }
    m_chart->show();
    move(4, 14);
    setFixedSize(630, 430);
    m_chart->showFrom(QDate::currentDate());
    show();
}

// Needs an earlier showMe, as the chart does not exist before it. It moves on by 30 days, not by a
// calendar month.
void FloorWindow::nextMonth() {
    m_chart->step(30);
}

// Runs inside a click on the chart's own button, so the chart is hidden and kept, ready for the
// next showMe.
void FloorWindow::closeChart() {
    hide();
    m_chart->hide();
    move(131, 95);
    setFixedSize(349, 285);
    m_tabs->show();
    m_hide->show();
    show();
}
