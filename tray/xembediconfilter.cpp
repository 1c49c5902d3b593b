#include "tray/xembediconfilter.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

namespace zentrel {

const QString XEmbedIconFilter::kIconWidgetName = QStringLiteral("QSystemTrayIconSys");

XEmbedIconFilter::XEmbedIconFilter(QObject* parent) : QObject(parent) {}

void XEmbedIconFilter::install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->findChild<XEmbedIconFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new XEmbedIconFilter(application));
}

QString XEmbedIconFilter::literalMarkup(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

bool XEmbedIconFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::ToolTip:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType() || watched->objectName() != kIconWidgetName)
        return false;
    auto* icon = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::ToolTip)
        return toolTip(icon, event);
    // The press handed on below is the one button event that comes from the program itself.
    return event->spontaneous() && mouseButton(icon, event);
}

bool XEmbedIconFilter::mouseButton(QWidget* icon, QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The second press of a double click is a press like the first: each release over the icon is a click.
    if (event->type() != QEvent::MouseButtonRelease) {
        m_pressed = icon;
        m_button = mouse->button();
        return true;
    }
    if (mouse->button() != m_button)
        return true;
    const bool click = m_pressed == icon && icon->rect().contains(mouse->position().toPoint());
    m_pressed = nullptr;
    m_button = Qt::NoButton;
    if (click) {
        // Qt's widget acts on a press: it gets the one held back, now that the click is complete.
        QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->scenePosition(),
                          mouse->globalPosition(), mouse->button(), mouse->button(), mouse->modifiers(),
                          mouse->pointingDevice());
        QCoreApplication::sendEvent(icon, &press);
    }
    return true;
}

bool XEmbedIconFilter::toolTip(QWidget* icon, QEvent* event) {
    const QString text = icon->toolTip();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), literalMarkup(text), icon);
    return true;
}

} // namespace zentrel
