/*
 * Drives one QSystemTrayIcon and turns its activations into two signals: a plain click, and a
 * right click that carries the cursor position. Picture and tooltip setters compare with the last
 * value given before they touch the tray.
 */
#include "platform/trayicon.h"

#include <QCursor>

namespace zentrel {

TTrayIcon2::TTrayIcon2(QObject* parent) : QObject(parent), m_icon(std::make_unique<QSystemTrayIcon>()) {
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &TTrayIcon2::activated);
}

TTrayIcon2::~TTrayIcon2() = default;

void TTrayIcon2::setActive(bool active) {
    m_active = active;
    m_icon->setVisible(active);
}

void TTrayIcon2::setIcon(const QIcon& icon, const QString& iconKey) {
    // An empty key cannot identify a picture, so it never counts as a repeat.
    if (iconKey == m_iconKey && !iconKey.isEmpty())
        return;
    m_iconKey = iconKey;
    m_icon->setIcon(icon);
}

void TTrayIcon2::setToolTip(const QString& text) {
    // Cut before comparing, so texts differing only past the limit count as equal.
    const QString kept = text.left(kToolTipLength);
    if (kept == m_toolTip)
        return;
    m_toolTip = kept;
    m_icon->setToolTip(kept);
}

void TTrayIcon2::setHostMenu(QMenu* menu) {
    m_icon->setContextMenu(menu);
}

void TTrayIcon2::activated(QSystemTrayIcon::ActivationReason reason) {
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
