#pragma once

#include <QWidget>

namespace zentrel {

// What a screen reader reads of the month chart, which the window draws on its own surface where no
// control is: a Tab stop over the grid that draws nothing and lets the pointer through, a chart named by
// the chart's title, whose description (written by each drawing) gives each cycle's best and worst days
// and then the days shown, in the order of the calendar.
class ChartReading final : public QWidget {
    Q_OBJECT

  public:
    ChartReading(const QString& title, QWidget* window);
};

} // namespace zentrel
