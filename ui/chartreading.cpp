#include "ui/chartreading.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace zentrel {

namespace {

QAccessibleInterface* chartInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("zentrel::ChartReading") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

} // namespace

ChartReading::ChartReading(const QString& title, QWidget* window) : QWidget(window) {
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(chartInterface);
    setObjectName(QStringLiteral("ChartReading"));
    // The grid and the curves: day 0 to day 29, level 100 to level 0.
    setGeometry(30, 50, 581, 251);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
}

} // namespace zentrel
