#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <array>

// The floor of the month chart: the same grid, curves and texts painted by one plain widget, with the
// three buttons below them.
class FloorChart : public QWidget {
    Q_OBJECT

  public:
    FloorChart(QDate birth, QWidget* parent);

    // Lays out the 30 days from that day; the next paint shows them.
    void showFrom(QDate first);
    void step(int days) { showFrom(m_first.addDays(days)); }

    // The three levels of a day, 0 to 100.
    static std::array<int, 3> levels(QDate birth, QDate day);

  signals:
    void closed();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QDate m_birth;
    QDate m_first;
    std::array<std::array<int, 30>, 3> m_levels{};
    QString m_firstRow, m_secondRow, m_weekdays;
    std::array<QString, 6> m_bestWorst;
};
