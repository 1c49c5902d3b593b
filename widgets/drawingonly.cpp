#include "widgets/drawingonly.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

namespace zentrel {

namespace {

constexpr char kDrawingOnly[] = "zentrelDrawingOnly";

// A plain widget's accessible object, without the children that are only drawing.
class WithoutDrawings final : public QAccessibleWidget {
  public:
    explicit WithoutDrawings(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> kept = children();
        return index >= 0 && index < kept.size() ? kept.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

  private:
    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> kept;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* each = QAccessibleWidget::child(i);
            const QObject* object = each ? each->object() : nullptr;
            if (each &&
                !(object && object->isWidgetType() && isDrawingOnly(static_cast<const QWidget*>(object))))
                kept << each;
        }
        return kept;
    }
};

bool holdsDrawing(const QWidget* widget) {
    for (const QObject* child : widget->children()) {
        if (child->isWidgetType() && isDrawingOnly(static_cast<const QWidget*>(child)))
            return true;
    }
    return false;
}

QAccessibleInterface* withoutDrawings(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    return holdsDrawing(widget) ? new WithoutDrawings(widget) : nullptr;
}

} // namespace

void markAsDrawingOnly(QWidget* control) {
    // Qt keeps a factory once however often it is installed, and forgets it with the application.
    QAccessible::installFactory(withoutDrawings);
    control->setProperty(kDrawingOnly, true);
    // A parent whose accessible object was made before would still count this child: it gets a new one.
    if (QWidget* parent = control->parentWidget()) {
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(parent))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

bool isDrawingOnly(const QWidget* control) {
    return control->property(kDrawingOnly).toBool();
}

} // namespace zentrel
