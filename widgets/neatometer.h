#pragma once

#include <QColor>
#include <QWidget>

namespace zentrel {

// A meter gauge: Completed n of Total fills the bar from the bottom and shows "n%" in its middle.
class TNeatoMeter : public QWidget {
    Q_OBJECT

  public:
    explicit TNeatoMeter(QWidget* parent = nullptr);

    int Completed() const { return m_completed; }
    void setCompleted(int completed);
    int Total() const { return m_total; }
    void setBarColor(const QColor& color);
    QColor barColor() const { return m_barColor; }

    // The text a screen reader hears: the meter's name and its percent.
    QString valueText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_completed = 0;
    int m_total = 100;
    int m_bevel = 2;
    QColor m_barColor = Qt::red;
};

} // namespace zentrel
