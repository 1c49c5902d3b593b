#include "ui/chartreading.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace zentrel {

namespace {

constexpr char kAnnouncementName[] = "ChartAnnouncement";

QAccessibleInterface* chartInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("zentrel::ChartReading"))
        return new QAccessibleWidget(widget, QAccessible::Chart);
    if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String(kAnnouncementName))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

ChartReading::ChartReading(const QString& title, QWidget* window)
    : QWidget(window), m_announcement(new QWidget(this)) {
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(chartInterface);
    setObjectName(QStringLiteral("ChartReading"));
    // The grid and the curves: day 0 to day 29, level 100 to level 0.
    setGeometry(30, 50, 581, 251);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
    m_announcement->setObjectName(QLatin1String(kAnnouncementName));
    m_announcement->setAccessibleName(title);
    m_announcement->setGeometry(0, 0, 0, 0);
    m_announcement->hide();
}

void ChartReading::setReading(const QString& reading) {
    m_announcement->hide();
    setAccessibleDescription(reading);
}

void ChartReading::announce(const QString& reading) {
    m_announcement->hide();
    m_announcement->setAccessibleDescription(reading);
    m_announcement->show();
}

void ChartReading::hideEvent(QHideEvent* event) {
    // Gone with the chart (Close, or the window hidden for Show Me), so that the chart shown next does
    // not bring back the last step's words.
    m_announcement->hide();
    QWidget::hideEvent(event);
}

} // namespace zentrel
