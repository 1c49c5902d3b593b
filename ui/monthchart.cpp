#include "ui/monthchart.h"

#include "model/reading.h"
#include "ui/controls.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace zentrel {

namespace {

constexpr const char* kWeekdays[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

const QColor kCurveColours[3] = {colour::red, colour::yellow, colour::lime};

std::array<int, 3> levelsOf(const Reading& reading) {
    return {reading.EmotionalPercent, reading.IntellectualPercent, reading.PhysicalPercent};
}

} // namespace

MonthChart::MonthChart(Session& session, QWidget& surface) : m_session(session), m_surface(surface) {}

int MonthChart::levelY(int level) {
    return 300 - static_cast<int>(std::nearbyint(2.5 * level));
}

void MonthChart::setChartDate(const QString& text) {
    m_chartDate = text;
    m_chartDay.reset();
}

void MonthChart::stepChartDate(int days) {
    // Stepping counts from the day last drawn, never from its two-digit text read back, so that a step
    // across the end of a year ending in 99 goes on into the next year.
    const DayNumber from = m_chartDay ? *m_chartDay : firstChartDay(birthDay());
    m_chartDay = from + days;
    m_chartDate = QString::fromStdString(formatDay(*m_chartDay));
}

DayNumber MonthChart::birthDay() const {
    return m_session.rules.ParseDate(m_birthDate().toStdString(), YearRule::BirthDate);
}

DayNumber MonthChart::firstChartDay(DayNumber birth) const {
    return m_session.rules.ParseChartDate(m_chartDate.toStdString(), birth);
}

std::string MonthChart::formatDay(DayNumber day) const {
    return DateRules::FormatDate(day, m_session.rules.DetectDateFormat());
}

void MonthChart::ensurePicture() {
    if (m_picture.isNull()) {
        // The erase fills up to (1000, 1000), but no layout shows more than the chart layout's client area.
        m_picture = QImage(kChartLayoutSize, QImage::Format_RGB32);
        m_picture.fill(colour::silver);
    }
}

void MonthChart::erase() {
    ensurePicture();
    m_picture.fill(colour::silver);
    m_surface.update();
}

void MonthChart::clearDayRows() {
    m_labels.firstRow->setText(QStringLiteral("     "));
    m_labels.secondRow->setText(QStringLiteral("            "));
}

void MonthChart::DrawChartGrid() {
    ensurePicture();
    QPainter p(&m_picture);
    p.setPen(QPen(colour::black, 1));
    for (int y = 50; y <= 300; y += 25)
        p.drawLine(30, y, 610, y);
    for (int x = 30; x <= 610; x += 20)
        p.drawLine(x, 50, x, 300);
    m_surface.update();
}

void MonthChart::append(QLabel* label, const QString& text) {
    label->setText(label->text() + text);
}

void MonthChart::ResetChartLabels() {
    for (QLabel* label : m_labels.best)
        label->setText(QStringLiteral("Best :"));
    for (QLabel* label : m_labels.worst)
        label->setText(QStringLiteral("Worst :"));
    m_labels.weekdays->setText(QStringLiteral("  "));
}

void MonthChart::AppendBestWorstDay() {
    const std::array<int, 3> levels = levelsOf(m_session.reading);
    for (std::size_t cycle = 0; cycle < 3; ++cycle) {
        if (levels[cycle] == 100)
            append(m_labels.best[cycle], u' ' + m_chartDate);
        if (levels[cycle] == 0)
            append(m_labels.worst[cycle], u' ' + m_chartDate);
    }
}

void MonthChart::DrawMonthChart() {
    ensurePicture();
    Reading& reading = m_session.reading;
    // The birth date first, so that when both are wrong the error names it; only the first day can fail,
    // as every later day text is written by the program.
    const DayNumber birth = birthDay();
    const DayNumber first = m_chartDay ? *m_chartDay : firstChartDay(birth);
    ComputeCyclesFor(reading, birth, first);
    ResetChartLabels();
    AppendBestWorstDay();

    QPainter p(&m_picture);
    bool secondRow = false;
    for (int i = 0; i < kDays - 1; ++i) {
        const DayNumber day = first + i;
        ComputeCyclesFor(reading, birth, day);
        const std::array<int, 3> previous = levelsOf(reading);
        const QString shortText = m_chartDate.left(5);
        append(secondRow ? m_labels.secondRow : m_labels.firstRow, shortText + QStringLiteral("    "));
        secondRow = !secondRow;
        append(m_labels.weekdays, QString::fromLatin1(kWeekdays[dayOfWeek(day)]) + u' ');
        m_chartDate = QString::fromStdString(formatDay(day + 1));
        ComputeCyclesFor(reading, birth, day + 1);
        AppendBestWorstDay();
        const std::array<int, 3> next = levelsOf(reading);
        const int x = dayX(i);
        for (std::size_t cycle = 0; cycle < 3; ++cycle) {
            p.setPen(QPen(kCurveColours[cycle], 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(x, levelY(previous[cycle]), x + 20, levelY(next[cycle]));
        }
    }
    m_chartDay = first + kDays - 1;
    append(m_labels.secondRow, m_chartDate.left(5));
    append(m_labels.weekdays, QString::fromLatin1(kWeekdays[dayOfWeek(*m_chartDay)]));
    m_surface.update();
}

} // namespace zentrel
