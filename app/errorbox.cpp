#include "app/errorbox.h"

#include "desktop/windowhints.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

namespace zentrel {

namespace {

// The program's window that a box covers: the one the user works in, or else the one that shows (the
// main window that the start-up shows where there is no notification area, before any is active).
QWidget* coveredWindow() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized() && !(window->windowFlags() & Qt::Popup) &&
            !window->testAttribute(Qt::WA_DontShowOnScreen))
            return window;
    }
    return nullptr;
}

// Keeps an open box above every window of the program that comes up while the box waits for its answer
// (the main window shown by a click on a tray icon, the popup): all of them stay on top of other
// programs, and a window newly mapped is put over the others of its kind, box or not. The box is raised
// once the window's own request to be shown has gone out, so that the window manager hears them in that
// order.
class KeepAbove final : public QObject {
  public:
    explicit KeepAbove(QWidget& box) : m_box(&box) { qApp->installEventFilter(this); }
    ~KeepAbove() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool windowShown = event->type() == QEvent::Show || event->type() == QEvent::WindowActivate;
        if (windowShown && watched->isWidgetType() && watched != m_box) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && !m_box->isAncestorOf(window))
                QTimer::singleShot(0, m_box, [box = m_box] {
                    if (box && box->isVisible())
                        box->raise();
                });
        }
        return false;
    }

  private:
    QPointer<QWidget> m_box;
};

} // namespace

void showErrorBox(const QString& caption, const QString& message) {
    // A box of the window it covers, so that window managers keep it over that window (as they keep a
    // dialog over its own window) however the window is raised.
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok, coveredWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Modal to the window it covers only, so that the tray icons still answer clicks while it is open.
    box.setWindowModality(Qt::WindowModal);
    keepOffTaskbar(&box);
    keepAboveOtherWindows(&box);
    // A box as wide as its message alone is narrower than its caption beside a frame's icon and three
    // buttons, and window managers cut the caption short.
    QFont title = box.font();
    title.setBold(true);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(QFontMetrics(title).horizontalAdvance(caption) + 4 * 24, 0),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const KeepAbove keepAbove(box);
    box.exec();
}

} // namespace zentrel
