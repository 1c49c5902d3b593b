#include "platform/fixedstyle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace zentrel {

namespace {

constexpr const char* kRoleProperty = "zentrelWindowRole";

// A top-level QWidget is a "client" (filler) to screen readers; the windows that say what they are get
// that role, and a window's name is its caption.
QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QVariant role = widget->property(kRoleProperty);
    if (!widget->isWindow() || !role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, role.toInt() == int(WindowRole::Dialog) ? QAccessible::Dialog
                                                                                 : QAccessible::Window);
}

} // namespace

void useFixedStyle() {
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(style);
    // The desktop's palette would otherwise override the style's own.
    QApplication::setPalette(style->standardPalette());
}

void setAccessibleWindowRole(QWidget* window, WindowRole role) {
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    (void)installed;
    window->setProperty(kRoleProperty, int(role));
}

} // namespace zentrel
