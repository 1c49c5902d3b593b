#include "ui/monthchart.h"

#include "model/reading.h"
#include "ui/chartreading.h"
#include "ui/controls.h"

#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QWidget>

#include <cmath>

namespace zentrel {

namespace {

// Indexed by dayOfWeek, so day 0 has to be Sunday.
constexpr const char* kWeekdays[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

const QColor kCurveColours[3] = {colour::red, colour::yellow, colour::lime};

// Fixes the cycle order that colours, pens, labels and headings are indexed by.
std::array<int, 3> levelsOf(const Reading& reading) {
    return {reading.EmotionalPercent, reading.IntellectualPercent, reading.PhysicalPercent};
}

} // namespace

MonthChart::MonthChart(Session& session, QWidget& surface) : m_session(session), m_surface(surface) {}

// Maps 0 to 100 percent onto y 300 to 50, 2.5 pixels a percent. Halves go to the even number in
// the default rounding mode: level 1 gives 300 - 2 = 298, level 3 gives 300 - 8 = 292.
int MonthChart::levelY(int level) {
    return 300 - static_cast<int>(std::nearbyint(2.5 * level));
}

// Dropping the stored day makes the next draw parse this text; a wrong text is therefore noticed
// there, not here.
void MonthChart::setChartDate(const QString& text) {
    m_chartDate = text;
    m_chartDay.reset();
}

void MonthChart::stepChartDate(int days) {
    // Stepping counts from the day last drawn, never from its two-digit text read back, so that a step
    // across the end of a year ending in 99 goes on into the next year.
    const DayNumber from = m_chartDay ? *m_chartDay : firstChartDay(birthDay());
    // After a draw the stored day is the last one shown, so a step of 1 starts the next chart on
    // the day after it.
    m_chartDay = from + days;
    m_chartDate = QString::fromStdString(formatDay(*m_chartDay));
}

// Asks for the text afresh on each call, so an edited birth date counts from the next draw.
DayNumber MonthChart::birthDay() const {
    return m_session.rules.ParseDate(m_birthDate().toStdString(), YearRule::BirthDate);
}

DayNumber MonthChart::firstChartDay(DayNumber birth) const {
    return m_session.rules.ParseChartDate(m_chartDate.toStdString(), birth);
}

// While a chart is drawn m_pattern holds the format, so it is detected once and the chart's dates
// agree; outside a draw it is detected here.
std::string MonthChart::formatDay(DayNumber day) const {
    return DateRules::FormatDate(day, m_pattern.empty() ? m_session.rules.DetectDateFormat() : m_pattern);
}

void MonthChart::erase() {
    // Only the strokes' part of the silver surface changes.
    m_strokes.clear();
    // The reading goes with the curves, so that a screen reader never reads a month that is not drawn
    // (a first day that names no day leaves the chart empty).
    m_texts.days.clear();
    if (m_labels.reading)
        m_labels.reading->setReading(readingText());
    m_changed |= m_strokeBounds;
    m_surface.update(m_strokeBounds);
    m_strokeBounds = QRect();
}

// pen indexes the pens in paint: 0 for the grid, 1 to 3 for the cycles. The rectangle is
// normalized because a rising curve ends above its start, which would give a negative height.
void MonthChart::addStroke(const QLine& line, int pen) {
    m_strokes.push_back({line, pen});
    // A curve's pen is 5 pixels wide with round caps; a margin of 4 holds it.
    m_strokeBounds |= QRect(line.p1(), line.p2()).normalized().adjusted(-4, -4, 4, 4);
}

void MonthChart::repaintChanges() {
    const QRect changed = m_changed;
    // Cleared before painting, so that an area marked during the repaint is kept for the next
    // call.
    m_changed = QRect();
    if (!changed.isEmpty())
        m_surface.repaint(changed);
}

void MonthChart::paint(QPainter& painter) const {
    const QPen pens[4] = {QPen(colour::black, 1),
                          QPen(kCurveColours[0], 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                          QPen(kCurveColours[1], 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                          QPen(kCurveColours[2], 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)};
    // No stroke has pen -1, so the first one sets its pen; after that the painter is touched only
    // when the pen changes.
    int pen = -1;
    for (const Stroke& stroke : m_strokes) {
        if (stroke.pen != pen) {
            pen = stroke.pen;
            painter.setPen(pens[pen]);
        }
        painter.drawLine(stroke.line);
    }
}

QImage MonthChart::picture() const {
    QImage image(kChartLayoutSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background must be filled first. Labels are
    // widgets and do not appear in this picture.
    image.fill(colour::silver);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Needed before a redraw, since ResetChartLabels continues from these texts. The longer blank
// shifts the second row, so its dates fall between those of the first.
void MonthChart::clearDayRows() {
    m_labels.firstRow->setText(QStringLiteral("     "));
    m_labels.secondRow->setText(QStringLiteral("            "));
}

// Eleven horizontal lines, one for every 10 percent from levelY(100) = 50 to levelY(0) = 300, and
// thirty vertical ones, 20 pixels apart like the ends of a curve stroke.
void MonthChart::DrawChartGrid() {
    for (int y = 50; y <= 300; y += 25)
        addStroke(QLine(30, y, 610, y), 0);
    for (int x = 30; x <= 610; x += 20)
        addStroke(QLine(x, 50, x, 300), 0);
    m_changed |= m_strokeBounds;
    m_surface.update(m_strokeBounds);
}

void MonthChart::ResetChartLabels() {
    // The texts grow here and go into the labels once the drawing is done, so that no label lays out
    // and repaints its text thirty times over.
    m_texts.firstRow = m_labels.firstRow->text();
    m_texts.secondRow = m_labels.secondRow->text();
    m_texts.weekdays = QStringLiteral("  ");
    m_texts.best.fill(QStringLiteral("Best :"));
    m_texts.worst.fill(QStringLiteral("Worst :"));
    m_texts.days.clear();
}

void MonthChart::AppendBestWorstDay() {
    const std::array<int, 3> levels = levelsOf(m_session.reading);
    for (std::size_t cycle = 0; cycle < 3; ++cycle) {
        switch (criticalDay(levels[cycle])) {
        case CriticalDay::Best:
            m_texts.best[cycle] += u' ' + m_chartDate;
            break;
        case CriticalDay::Worst:
            m_texts.worst[cycle] += u' ' + m_chartDate;
            break;
        case CriticalDay::None:
            break;
        }
    }
}

void MonthChart::showTexts() {
    m_labels.firstRow->setText(m_texts.firstRow);
    m_labels.secondRow->setText(m_texts.secondRow);
    m_labels.weekdays->setText(m_texts.weekdays);
    for (std::size_t cycle = 0; cycle < 3; ++cycle) {
        m_labels.best[cycle]->setText(m_texts.best[cycle]);
        m_labels.worst[cycle]->setText(m_texts.worst[cycle]);
    }
    if (m_labels.reading)
        m_labels.reading->setReading(readingText());
}

// Drawing only updates the description; speaking the reading aloud is left to this separate call.
void MonthChart::announceReading() {
    if (m_labels.reading)
        m_labels.reading->announce(readingText());
}

QString MonthChart::readingText() const {
    if (m_texts.days.isEmpty())
        return QStringLiteral("No curves are drawn.");
    // The labels cut off what does not fit; the reading keeps every day.
    QStringList parts;
    for (std::size_t cycle = 0; cycle < 3; ++cycle) {
        const QString heading = m_labels.headings[cycle] ? m_labels.headings[cycle]->text() : QString();
        parts << heading + QStringLiteral(": ") + m_texts.best[cycle] + QStringLiteral("; ") +
                     m_texts.worst[cycle] + u'.';
    }
    parts << QStringLiteral("Days: ") + m_texts.days.join(QStringLiteral(", ")) + u'.';
    return parts.join(u' ');
}

// Both dates are parsed before anything is changed, so an exception there leaves strokes, texts
// and reading as they were.
void MonthChart::DrawMonthChart() {
    Reading& reading = m_session.reading;
    // The birth date first, so that when both are wrong the error names it; only the first day can fail,
    // as every later day text is written by the program.
    const DayNumber birth = birthDay();
    const DayNumber first = m_chartDay ? *m_chartDay : firstChartDay(birth);
    m_pattern = m_session.rules.DetectDateFormat();
    // Runs on an exception too, so a later call never formats with a stale pattern.
    const auto forget = qScopeGuard([this] { m_pattern.clear(); });
    ComputeCyclesFor(reading, birth, first);
    ResetChartLabels();
    AppendBestWorstDay();

    bool secondRow = false;
    // One stroke joins two days, so kDays days need kDays - 1 passes. The first day's best and
    // worst were noted above; each pass notes those of its following day.
    for (int i = 0; i < kDays - 1; ++i) {
        const DayNumber day = first + i;
        ComputeCyclesFor(reading, birth, day);
        const std::array<int, 3> previous = levelsOf(reading);
        const QString shortText = m_chartDate.left(5);
        (secondRow ? m_texts.secondRow : m_texts.firstRow) += shortText + QStringLiteral("    ");
        secondRow = !secondRow;
        const QString weekday = QString::fromLatin1(kWeekdays[dayOfWeek(day)]);
        m_texts.weekdays += weekday + u' ';
        m_texts.days << weekday + u' ' + shortText;
        // The text moves on together with the reading, before AppendBestWorstDay uses both;
        // shortText still holds the earlier day.
        m_chartDate = QString::fromStdString(formatDay(day + 1));
        ComputeCyclesFor(reading, birth, day + 1);
        AppendBestWorstDay();
        const std::array<int, 3> next = levelsOf(reading);
        const int x = dayX(i);
        for (std::size_t cycle = 0; cycle < 3; ++cycle)
            addStroke(QLine(x, levelY(previous[cycle]), x + 20, levelY(next[cycle])),
                      static_cast<int>(cycle) + 1);
    }
    // The chart ends with its last day stored, so drawing again without a new date or a step back
    // would start there.
    m_chartDay = first + kDays - 1;
    m_texts.secondRow += m_chartDate.left(5);
    const QString lastWeekday = QString::fromLatin1(kWeekdays[dayOfWeek(*m_chartDay)]);
    m_texts.weekdays += lastWeekday;
    m_texts.days << lastWeekday + u' ' + m_chartDate.left(5);
    showTexts();
    m_changed |= m_strokeBounds;
    m_surface.update(m_strokeBounds);
}

} // namespace zentrel
