#pragma once

#include "model/calendardate.h"
#include "ui/session.h"

#include <QImage>
#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPainter;
class QWidget;

namespace zentrel {

class ChartReading;

// The month chart of the main window: the grid and the three curves of 30 days, kept as the strokes drawn
// and painted by the window with the rest of it, so that the drawing survives any repaint and costs a
// repaint no more than a plain window's; only erase() takes it away. It writes the
// day rows, the weekday row and the best and worst days into the window's labels.
class MonthChart {
  public:
    struct Labels {
        QLabel* firstRow = nullptr;  // Label20
        QLabel* secondRow = nullptr; // Label21
        QLabel* weekdays = nullptr;  // Label44
        std::array<QLabel*, 3> best{};
        std::array<QLabel*, 3> worst{};
        // Label28 to Label30, the cycles' headings over their best and worst days.
        std::array<QLabel*, 3> headings{};
        // What a screen reader reads of the chart, in the order of the calendar.
        ChartReading* reading = nullptr;
    };

    static constexpr int kDays = 30;
    // The client area of the chart layout, the larger of the window's two.
    static constexpr QSize kChartLayoutSize{630, 430};

    MonthChart(Session& session, QWidget& surface);
    void setLabels(const Labels& labels) { m_labels = labels; }

    // The date text of the chart's current day: the first day before a drawing, the 30th after it.
    const QString& ChartDate() const { return m_chartDate; }
    // A first day as the user typed it; the next drawing reads it.
    void setChartDate(const QString& text);
    // Moves ChartDate by whole days from the day last drawn, counted as a day number.
    void stepChartDate(int days);

    // The birth-date text every reading takes, as the Setup page holds it now.
    void setBirthDateReader(std::function<QString()> reader) { m_birthDate = std::move(reader); }

    void DrawChartGrid();
    void DrawMonthChart();
    // Fills the surface from (0, 0) to (1000, 1000) with silver.
    void erase();
    // Empties the two rows of day texts under the chart.
    void clearDayRows();
    // Has a screen reader say what the chart drawn last reads, wherever the focus is.
    void announceReading();

    // Paints the strokes drawn since the last erase, in their order, over the surface's background.
    void paint(QPainter& painter) const;
    // Paints at once what the drawings and erasures since the last call changed, with whatever else of
    // the surface waits to be painted (the labels the drawing wrote).
    void repaintChanges();
    // What the chart shows over the window's silver, as a picture of the chart layout's client area.
    QImage picture() const;

    // Where level p stands: y = 300 - 2.5 p, rounded half to even; and where day i stands.
    static int levelY(int level);
    static int dayX(int day) { return 30 + 20 * day; }

  private:
    struct Stroke {
        QLine line;
        // 0 for the grid, else the cycle's colour, 1 to 3.
        int pen;
    };

    void ResetChartLabels();
    void AppendBestWorstDay();
    std::string formatDay(DayNumber day) const;
    // The birth date as the Setup page holds it now, and the first day the user typed, read for it.
    DayNumber birthDay() const;
    DayNumber firstChartDay(DayNumber birth) const;
    void showTexts();
    QString readingText() const;
    void addStroke(const QLine& line, int pen);

    Session& m_session;
    QWidget& m_surface;
    Labels m_labels;
    std::function<QString()> m_birthDate;
    QString m_chartDate;
    // The day ChartDate names, kept as a day number whenever the program wrote ChartDate itself.
    std::optional<DayNumber> m_chartDay;
    std::vector<Stroke> m_strokes;
    // Where the strokes drawn lie, and the part of the surface that changed since it was last painted.
    QRect m_strokeBounds;
    QRect m_changed;
    // The date pattern of the drawing under way, asked for once a drawing.
    std::string m_pattern;
    // The labels' texts while a drawing builds them.
    struct {
        QString firstRow, secondRow, weekdays;
        std::array<QString, 3> best, worst;
        QStringList days;
    } m_texts;
};

} // namespace zentrel
