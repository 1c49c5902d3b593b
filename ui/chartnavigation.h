#pragma once

#include "ui/session.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace zentrel {

class MonthChart;
class TMaskEdit;

// The main window's two layouts and the stepping between months. The chart layout widens the window to
// the chart area and hides the notebook and the hide button; the normal layout brings them back. Each
// drawing comes after a repaint of the window, so that the curves lie over a fresh grid.
class ChartNavigation {
  public:
    struct Controls {
        QWidget* window = nullptr;
        QWidget* notebook = nullptr;
        QWidget* hideButton = nullptr;
        // Label44, Label31, Label42 and Label43, in the order the normal layout hides them.
        std::array<QLabel*, 4> chartOnly{};
        // Every control of the chart area, hidden outside the chart layout.
        std::vector<QWidget*> chartArea;
        // The control that has the focus when a chart is shown: its Close button.
        QWidget* chartFocus = nullptr;
        // MaskEdit2, the first day to chart.
        TMaskEdit* firstDay = nullptr;
    };

    ChartNavigation(Session& session, MonthChart& chart, const Controls& controls,
                    std::function<QString()> birthDate);

    // Show Me: the chart layout with 30 days from the first day.
    void showChart();
    // Moves the first day by whole days and draws again.
    void stepMonth(int days);
    // Back to the normal layout, on today's reading.
    void closeChart();

  private:
    void showChartLayout(bool chart);
    // Shows the window again after a change of layout, active and with the focus on a control.
    void showActive(QWidget* focus);

    Session& m_session;
    MonthChart& m_chart;
    Controls m_controls;
    // Where the focus was in the normal layout, to come back to after the chart.
    QPointer<QWidget> m_normalFocus;
    std::function<QString()> m_birthDate;
};

} // namespace zentrel
