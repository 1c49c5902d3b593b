#include "ui/chartnavigation.h"

#include "desktop/windowfront.h"
#include "desktop/windowplacement.h"
#include "ui/monthchart.h"
#include "widgets/maskedit.h"

#include <QLabel>
#include <QPoint>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

namespace zentrel {

namespace {

// Where the chart layout's window goes, frame included.
constexpr QPoint kChartLayoutPlace(4, 14);

} // namespace

ChartNavigation::ChartNavigation(Session& session, MonthChart& chart, const Controls& controls,
                                 std::function<QString()> birthDate)
    : m_session(session), m_chart(chart), m_controls(controls), m_birthDate(std::move(birthDate)) {}

void ChartNavigation::showChartLayout(bool chart) {
    for (QWidget* control : m_controls.chartArea)
        control->setVisible(chart);
    m_controls.hideButton->setVisible(!chart);
    m_controls.notebook->setVisible(!chart);
}

void ChartNavigation::showActive(QWidget* focus) {
    // Hiding and showing the window costs it the activation under a window manager.
    showInFront(m_controls.window);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void ChartNavigation::showChart() {
    QWidget& window = *m_controls.window;
    if (window.focusWidget() && !m_controls.chartArea.empty() &&
        std::find(m_controls.chartArea.begin(), m_controls.chartArea.end(), window.focusWidget()) ==
            m_controls.chartArea.end())
        m_normalFocus = window.focusWidget();
    window.hide();
    showChartLayout(true);
    window.move(kChartLayoutPlace);
    window.setFixedSize(MonthChart::kChartLayoutSize);
    m_chart.clearDayRows();
    // The chart shown before, even one drawn while nobody could see it, does not stay under the new one.
    m_chart.erase();
    m_chart.setChartDate(m_controls.firstDay->text().left(8));
    // A first day or a birth date that names no day fails here, while the window is still hidden.
    ComputeDayCycles(m_session.reading, m_session.rules, m_birthDate().toStdString(),
                     m_chart.ChartDate().toStdString());
    showActive(m_controls.chartFocus);
    settleFramePlace(window, kChartLayoutPlace);
    window.repaint();
    m_chart.DrawChartGrid();
    m_chart.DrawMonthChart();
}

void ChartNavigation::stepMonth(int days) {
    // The chart is a retained picture, so the new one is drawn first and shown by one repaint of what
    // changed, also when the step fails and leaves the erased chart.
    const auto repaint = qScopeGuard([this] { m_chart.repaintChanges(); });
    m_chart.erase();
    m_chart.stepChartDate(days);
    m_chart.clearDayRows();
    m_chart.DrawChartGrid();
    m_chart.DrawMonthChart();
    // The focus stays on the step button, and a screen reader would say nothing of the new month.
    m_chart.announceReading();
}

void ChartNavigation::closeChart() {
    QWidget& window = *m_controls.window;
    const auto& [label44, label31, label42, label43] = m_controls.chartOnly;
    window.hide();
    label44->hide();
    label31->hide();
    m_chart.erase();
    label42->hide();
    label43->hide();
    ComputeTodayCycles(m_session.reading, m_session.rules, m_birthDate().toStdString());
    window.move(131, 95);
    window.setFixedSize(349, 285);
    for (QWidget* control : m_controls.chartArea)
        control->hide();
    m_controls.hideButton->show();
    m_controls.notebook->show();
    // The focus goes back where it was, unless that control's page is no longer in front (a click on a
    // tray icon while the chart was up brought "Your Power"): a focus out of view would be read to a
    // screen reader's user and take the keys.
    QWidget* back = m_normalFocus && m_normalFocus->isVisibleTo(&window) ? m_normalFocus.data() : nullptr;
    showActive(back ? back : m_controls.notebook);
}

} // namespace zentrel
