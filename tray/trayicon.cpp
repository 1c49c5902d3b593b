#include "tray/trayicon.h"

#include "tray/notificationarea.h"
#include "tray/statusnotifieritem.h"
#include "tray/xembediconfilter.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zentrel {

TTrayIcon2::TTrayIcon2(NotificationArea& area, const QString& id, const QString& title, QObject* parent)
    : QObject(parent), m_area(area) {
    NotificationArea& host = m_area;
    if (host.busAvailable()) {
        m_item = std::make_unique<StatusNotifierItem>(id, title, host.registrations());
        connect(m_item.get(), &StatusNotifierItem::activated, this, &TTrayIcon2::OnClick);
        connect(m_item.get(), &StatusNotifierItem::contextMenuRequested, this,
                [this] { emit OnRightClick(QCursor::pos()); });
        connect(m_item.get(), &StatusNotifierItem::seen, &host, &NotificationArea::noteItemShown);
        // A new watcher (a panel started or restarted) gets the item at once, before its host is up.
        connect(&host, &NotificationArea::watcherAppeared, this, [this] {
            if (m_item->isShown())
                m_item->registerWithWatcher();
            follow();
        });
    }
    connect(&host, &NotificationArea::kindChanged, this, &TTrayIcon2::follow);
}

// Defined here because unique_ptr needs the complete StatusNotifierItem and QAction, which the
// header only declares.
TTrayIcon2::~TTrayIcon2() = default;

void TTrayIcon2::setActive(bool active) {
    m_active = active;
    follow();
}

void TTrayIcon2::follow() {
    const NotificationArea& host = m_area;
    if (m_item) {
        // Exported while a watcher runs even before its host is up, so that the host finds it at once.
        if (m_active && host.watcherPresent()) {
            if (!m_item->isShown())
                m_item->show(m_area.takeItemNumber());
        } else
            m_item->hide();
    }
    const bool xembed = m_active && host.kind() == NotificationArea::Kind::XEmbed;
    if (xembed && !m_xembed) {
        XEmbedIconFilter::install();
#ifdef ZENTREL_X11
        qApp->installEventFilter(this);
#endif
        m_xembed = std::make_unique<QSystemTrayIcon>();
        m_xembed->setIcon(m_icon);
        m_xembed->setToolTip(m_toolTip);
        connect(m_xembed.get(), &QSystemTrayIcon::activated, this, &TTrayIcon2::xembedActivated);
    }
    if (!m_xembed)
        return;
    if (!xembed) {
        m_xembed->setVisible(false);
        return;
    }
    // Docked from the event loop, so that the icon set while the program starts (its first reading) is
    // the first the tray paints, not the picture it had a moment before.
    if (!m_xembed->isVisible() && !m_dockPending) {
        m_dockPending = true;
        QTimer::singleShot(0, this, [this] {
            m_dockPending = false;
            if (m_active && m_area.kind() == NotificationArea::Kind::XEmbed && m_xembed) {
                m_xembed->setVisible(true);
#ifndef ZENTREL_X11
                // The system's own notification area shows what it is given.
                m_area.noteXEmbedIconShown();
#endif
            }
        });
    }
}

void TTrayIcon2::setIcon(const QIcon& icon, const QString& iconKey) {
    // An empty key never counts as the same picture, so an icon without a key is handed on each
    // time.
    if (iconKey == m_iconKey && !iconKey.isEmpty())
        return;
    m_iconKey = iconKey;
    m_icon = icon;
    if (m_item)
        m_item->setIcon(icon);
    if (m_xembed)
        m_xembed->setIcon(icon);
}

void TTrayIcon2::setToolTip(const QString& text) {
    // Cut before the comparison: two texts of 70 characters that differ only after the 62nd count
    // as equal.
    const QString kept = text.left(kToolTipLength);
    if (kept == m_toolTip)
        return;
    m_toolTip = kept;
    if (m_item)
        m_item->setToolTip(kept);
    if (m_xembed)
        m_xembed->setToolTip(kept);
    if (m_toolTipEntry) {
        QString entryText = kept;
        // A single & in an action's text marks a shortcut letter, so "Tom & Ann" is set as "Tom &&
        // Ann" to show one.
        m_toolTipEntry->setText(entryText.replace(u'&', QStringLiteral("&&")));
    }
}

void TTrayIcon2::setHostMenu(QMenu* menu) {
    if (!m_item || NotificationArea::hostOpensOwnWindow())
        return;
    QList<QAction*> entries;
    if (NotificationArea::hostShowsNoToolTips()) {
        m_toolTipEntry = std::make_unique<QAction>();
        m_toolTipEntry->setEnabled(false);
        QString entryText = m_toolTip;
        m_toolTipEntry->setText(entryText.replace(u'&', QStringLiteral("&&")));
        entries.append(m_toolTipEntry.get());
    }
    // Lists the actions the menu has at this moment; those added to it later are not in this list.
    entries.append(menu->actions());
    m_item->setMenu(entries);
}

bool TTrayIcon2::eventFilter(QObject* watched, QEvent* event) {
    // Qt maps the window of an XEmbed icon only once a tray has embedded it: its exposure is the icon
    // seen. A tray that takes the icons and never embeds them shows nothing.
    if (event->type() != QEvent::Expose || !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    const QWidget* widget = QWidget::find(window->winId());
    if (!widget || widget->objectName() != XEmbedIconFilter::kIconWidgetName)
        return false;
    // Whether the window is exposed is known once the event has been handled.
    QTimer::singleShot(0, this, [this, exposed = QPointer<QWindow>(window)] {
        if (exposed && exposed->isExposed())
            m_area.noteXEmbedIconShown();
    });
    return false;
}

void TTrayIcon2::xembedActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit OnClick();
        break;
    case QSystemTrayIcon::Context:
    case QSystemTrayIcon::MiddleClick:
        emit OnRightClick(QCursor::pos());
        break;
    default:
        break;
    }
}

} // namespace zentrel
