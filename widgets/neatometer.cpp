/*
 * Paints a vertical gauge and reports its reading to screen readers. A new value enters through
 * setCompleted, which stores it, announces it and schedules a repaint. paintEvent and the
 * accessible wrapper both read that stored value, so the drawn and the spoken percent agree.
 */
#include "widgets/neatometer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace zentrel {

namespace {

// What a screen reader learns of a meter: a progress bar with its name and its percent.
class AccessibleMeter final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit AccessibleMeter(TNeatoMeter* meter) : QAccessibleWidget(meter, QAccessible::ProgressBar) {}

    // Qt reaches the value methods below through this cast. The static_cast matters because the
    // class has two bases: the void pointer must address the value interface part, not the start
    // of the object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return meter()->valueText();
        return QAccessibleWidget::text(kind);
    }
    QVariant currentValue() const override { return meter()->Completed(); }
    // Writes from assistive tools are dropped, so the value changes only through setCompleted.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return meter()->Total(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    TNeatoMeter* meter() const { return static_cast<TNeatoMeter*>(widget()); }
};

QAccessibleInterface* meterAccessible(const QString& className, QObject* object) {
    // The name must match the meta-object's, namespace included. A null result lets Qt go on to
    // its other factories.
    if (className == QLatin1String("zentrel::TNeatoMeter") && object && object->isWidgetType())
        return new AccessibleMeter(static_cast<TNeatoMeter*>(object));
    return nullptr;
}

} // namespace

TNeatoMeter::TNeatoMeter(QWidget* parent) : QWidget(parent) {
    // Qt keeps a factory once however often it is installed, and forgets it with the application.
    QAccessible::installFactory(meterAccessible);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(24);
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
}

void TNeatoMeter::setCompleted(int completed) {
    if (completed == m_completed)
        return;
    // Stored before the event is sent, so a client that reads back at once gets the new value.
    m_completed = completed;
    QAccessibleValueChangeEvent event(this, m_completed);
    QAccessible::updateAccessibility(&event);
    update();
}

void TNeatoMeter::setBarColor(const QColor& color) {
    m_barColor = color;
    update();
}

QString TNeatoMeter::valueText() const {
    return QStringLiteral("%1%").arg(m_completed);
}

void TNeatoMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect();
    // Single black border, then a raised bevel of two pixels.
    p.setPen(Qt::black);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    QRect inner = outer.adjusted(1, 1, -1, -1);
    for (int i = 0; i < m_bevel; ++i) {
        p.setPen(Qt::white);
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
        p.setPen(QColor(128, 128, 128));
        p.drawLine(inner.bottomLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomRight());
        inner.adjust(1, 1, -1, -1);
    }
    p.fillRect(inner, QColor(192, 192, 192));
    // Only the bar is clamped, not the text. In a widget 106 pixels high, border and bevel leave
    // 100 inside: 25 fills 25 rows, while 130 fills 100 rows and still reads "130%".
    const int clamped = std::clamp(m_completed, 0, m_total);
    const int filled = static_cast<int>(std::lround(inner.height() * double(clamped) / m_total));
    if (filled > 0)
        p.fillRect(QRect(inner.left(), inner.bottom() - filled + 1, inner.width(), filled), m_barColor);
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(inner, Qt::AlignCenter, valueText());
}

} // namespace zentrel
