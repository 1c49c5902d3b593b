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

    // What the chart reads now; an announcement of an earlier reading goes.
    void setReading(const QString& reading);
    // Has a screen reader say a reading while the focus stays where it is (on the step button): a screen
    // reader speaks a notification that comes into view, and no change of a description the program
    // makes (its events carry no text a reader can speak).
    void announce(const QString& reading);

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    // Of no size: it draws nothing and takes no place, and is shown only from a month step until the
    // chart goes.
    QWidget* m_announcement;
};

} // namespace zentrel
