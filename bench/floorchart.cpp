/*
 * Paints thirty days of three sine curves counted from a birth date, with three buttons below.
 * showFrom does the calculating: it asks levels for each day, keeps the numbers and the finished
 * texts in members and requests a repaint, so that paintEvent only reads them. The outer buttons
 * go through step back into showFrom with the first day moved by 30 days, while the middle one
 * just emits closed and leaves the hiding to whoever listens. As the first day is set only in
 * showFrom, that has to run before step.
 */
#include "floorchart.h"

#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace {

QFont times(int pixelSize, bool underline = false) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize);
    font.setUnderline(underline);
    return font;
}

// Ten levels take 25 pixels, the spacing of the grid lines: 100 gives 300 - 250 = 50, the top
// line, and 0 gives 300, the bottom one.
int levelY(int level) {
    return 300 - static_cast<int>(std::lround(2.5 * level));
}

} // namespace

FloorChart::FloorChart(QDate birth, QWidget* parent) : QWidget(parent), m_birth(birth) {
    setGeometry(0, 0, 630, 430);
    const struct {
        const char* caption;
        QRect geometry;
        int days;
    } buttons[] = {{"Prior Mounth", {66, 400, 141, 25}, -30},
                   {"Close", {262, 400, 121, 25}, 0},
                   {"Next Mounth", {428, 400, 143, 25}, 30}};
    for (const auto& button : buttons) {
        auto* push = new QPushButton(QString::fromLatin1(button.caption), this);
        push->setGeometry(button.geometry);
        // Copied for the lambda, which outlives the array; 0 stands for closing.
        const int days = button.days;
        connect(push, &QPushButton::clicked, this, [this, days] {
            if (days == 0)
                emit closed();
            else
                step(days);
        });
    }
}

std::array<int, 3> FloorChart::levels(QDate birth, QDate day) {
    const qint64 days = birth.daysTo(day);
    std::array<int, 3> result{};
    const int periods[3] = {28, 33, 23};
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The remainder of a negative count is negative, so the period is added and the remainder
        // taken again: 3 days before the birth, -3 becomes 25 of 28. Day 7 of 28 then gives 100,
        // day 14 gives 50 and day 21 gives 0.
        const double phase = static_cast<double>(((days % periods[cycle]) + periods[cycle]) % periods[cycle]);
        result[cycle] =
            static_cast<int>(std::lround(50 + 50 * std::sin(2 * std::numbers::pi * phase / periods[cycle])));
    }
    return result;
}

void FloorChart::showFrom(QDate first) {
    static const char* const weekdays[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    m_first = first;
    // The texts start afresh, as the loop appends to them. Even days go to the first row and odd
    // ones to the second, whose longer indent shifts its dates to the right.
    m_firstRow = QStringLiteral("     ");
    m_secondRow = QStringLiteral("            ");
    m_weekdays = QStringLiteral("  ");
    for (int i = 0; i < 3; ++i) {
        m_bestWorst[2 * i] = QStringLiteral("Best :");
        m_bestWorst[2 * i + 1] = QStringLiteral("Worst :");
    }
    for (int i = 0; i < 30; ++i) {
        const QDate day = first.addDays(i);
        const std::array<int, 3> level = levels(m_birth, day);
        const QString text = day.toString(QStringLiteral("dd/MM/yy"));
        for (int cycle = 0; cycle < 3; ++cycle) {
            m_levels[cycle][i] = level[cycle];
            // Rounding lets a peak between two days still count: the 33-day cycle peaks at 8.25,
            // and day 8 gives 99.94, kept as 100.
            if (level[cycle] == 100)
                m_bestWorst[2 * cycle] += u' ' + text;
            if (level[cycle] == 0)
                m_bestWorst[2 * cycle + 1] += u' ' + text;
        }
        (i % 2 ? m_secondRow : m_firstRow) += text.left(5) + QStringLiteral("    ");
        m_weekdays += QString::fromLatin1(weekdays[day.dayOfWeek() - 1]) + u' ';
    }
    update();
}

void FloorChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setFont(times(24, true));
    p.drawText(QRect(8, 0, 629, 29), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Hello, here is your power for this month..."));
    p.setFont(times(15));
    p.drawText(QRect(2, 28, 639, 14), Qt::AlignLeft | Qt::AlignTop, m_weekdays);
    p.setFont(times(13));
    const char* const axis[] = {"%", "100", "90", "80", "70", "60", "50", "40", "30", "20", "10"};
    for (int i = 0; i < 11; ++i)
        p.drawText(QRect(5, i == 0 ? 27 : 20 + 25 * i, 22, 17), Qt::AlignRight | Qt::AlignTop,
                   QString::fromLatin1(axis[i]));
    // Outside the loop's step, which would put it at 295: from 289 its box ends at 306, where the
    // first date row begins.
    p.drawText(QRect(5, 289, 22, 17), Qt::AlignRight | Qt::AlignTop, QStringLiteral("0"));
    p.drawText(QRect(0, 306, 637, 14), Qt::AlignLeft | Qt::AlignTop, m_firstRow);
    p.drawText(QRect(-4, 320, 641, 14), Qt::AlignLeft | Qt::AlignTop, m_secondRow);
    const QColor colours[3] = {Qt::red, Qt::yellow, Qt::green};
    const char* const headings[3] = {"Critical Emotional Days", "Critical Intellectual Days",
                                     "Critical Physical Days"};
    const int lefts[3] = {21, 229, 437};
    for (int cycle = 0; cycle < 3; ++cycle) {
        p.setFont(times(19, true));
        p.setPen(colours[cycle]);
        p.drawText(QRect(lefts[cycle] + 10, 342, 196, 19), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(headings[cycle]));
        p.setFont(times(13));
        p.setPen(Qt::black);
        p.drawText(QRect(lefts[cycle], 362, 206, 19), Qt::AlignLeft | Qt::AlignTop, m_bestWorst[2 * cycle]);
        p.drawText(QRect(lefts[cycle], 376, 206, 19), Qt::AlignLeft | Qt::AlignTop,
                   m_bestWorst[2 * cycle + 1]);
    }
    p.setPen(QPen(Qt::black, 1));
    for (int y = 50; y <= 300; y += 25)
        p.drawLine(30, y, 610, y);
    for (int x = 30; x <= 610; x += 20)
        p.drawLine(x, 50, x, 300);
    for (int cycle = 0; cycle < 3; ++cycle) {
        p.setPen(QPen(colours[cycle], 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Thirty days make 29 segments; the last one reads day 29 and ends at x = 610, the last
        // grid line.
        for (int i = 0; i < 29; ++i)
            p.drawLine(30 + 20 * i, levelY(m_levels[cycle][i]), 50 + 20 * i, levelY(m_levels[cycle][i + 1]));
    }
}
