#include "widgets/hiddenfocus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>
#include <vector>

namespace zentrel {

namespace {

// The focus policy a control had while it was in view, kept on the control while it is out of view.
constexpr char kShownPolicy[] = "zentrelShownFocusPolicy";

// Qt passes a policy set on a control on to the control its focus goes to (a notebook's to its tabs);
// those keep their own.
void setOwnFocusPolicy(QWidget* control, Qt::FocusPolicy policy) {
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> proxies;
    for (QWidget* proxy = control->focusProxy(); proxy; proxy = proxy->focusProxy())
        proxies.emplace_back(proxy, proxy->focusPolicy());
    control->setFocusPolicy(policy);
    // Each one set passes its policy on further, so from the nearest on.
    for (const auto& [proxy, own] : proxies)
        proxy->setFocusPolicy(own);
}

void followControl(QWidget* control) {
    if (control->isWindow())
        return;
    const QVariant kept = control->property(kShownPolicy);
    if (control->isVisible()) {
        if (kept.isValid()) {
            control->setProperty(kShownPolicy, QVariant());
            setOwnFocusPolicy(control, static_cast<Qt::FocusPolicy>(kept.toInt()));
        }
    } else if (!kept.isValid() && control->focusPolicy() != Qt::NoFocus) {
        control->setProperty(kShownPolicy, static_cast<int>(control->focusPolicy()));
        setOwnFocusPolicy(control, Qt::NoFocus);
    }
}

} // namespace

HiddenFocus::HiddenFocus(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

void HiddenFocus::follow(QWidget* window) {
    followControl(window);
    for (QWidget* control : window->findChildren<QWidget*>())
        followControl(control);
}

bool HiddenFocus::eventFilter(QObject* watched, QEvent* event) {
    // A control shown or hidden with its page or its window gets an event of its own; one never shown yet
    // (on a page not yet in front, or hidden before its window first came) gets none, so every control
    // below the one shown or hidden is looked at.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType())
        follow(static_cast<QWidget*>(watched));
    return false;
}

} // namespace zentrel
