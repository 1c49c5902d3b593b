#pragma once

#include <QDate>
#include <QWidget>

#include <array>

class FloorChart;
class QPushButton;
class QTabWidget;

// The floor of the main window: six tabs, the first page's picture, texts and meters, and the hide
// button; "Show Me" on the second tab turns it into the month chart.
class FloorWindow : public QWidget {
  public:
    FloorWindow(const QString& name, QDate birth, const std::array<int, 3>& levels);

    // Centred the first time, afterwards where it was.
    void open();
    void showMe();
    void nextMonth();
    // Back to the tabs.
    void closeChart();

  private:
    QDate m_birth;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_hide = nullptr;
    FloorChart* m_chart = nullptr;
    bool m_placed = false;
};
