#include "widgets/accessiblerenewal.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zentrel {

AccessibleRenewal::AccessibleRenewal(QObject* parent) : QObject(parent) {
    m_placeholder.setObjectName(QStringLiteral("AccessibleRenewalPlaceholder"));
    qApp->installEventFilter(this);
}

bool AccessibleRenewal::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before Qt announces the control as showing, so the announcement and everything
    // after it name the new object. Windows keep theirs: the screen reader tracks the active window by it.
    // Done whether or not a screen reader listens: a new object costs next to nothing, and the program
    // behaves the same either way.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType() &&
        !static_cast<QWidget*>(watched)->isWindow()) {
        renew(watched);
    }
    return false;
}

void AccessibleRenewal::renew(QObject* control) {
    QAccessibleInterface* old = QAccessible::queryAccessibleInterface(control);
    if (!old)
        return;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    // Qt hands out the number just freed to the next object it makes, which would give the control its
    // old path again; a placeholder holds that number while the control's new object is made.
    auto* placeholder = new QAccessibleWidget(&m_placeholder);
    const QAccessible::Id held = QAccessible::registerAccessibleInterface(placeholder);
    QAccessible::queryAccessibleInterface(control);
    QAccessible::deleteAccessibleInterface(held);
}

} // namespace zentrel
