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
// Set on a window once it has first come.
constexpr char kCame[] = "zentrelWindowCame";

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
    if (!watched->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
        if (control->isWindow())
            control->setProperty(kCame, true);
        follow(control);
    } else if (event->type() == QEvent::Hide && control->window()->property(kCame).isValid()) {
        // Only a control that goes out of view: Qt 6.8 also tells a control hidden before its window first
        // came, which was never in view and keeps its own policy until the window comes.
        follow(control);
    }
    return false;
}

} // namespace zentrel
