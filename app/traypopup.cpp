#include "app/traypopup.h"

#include "app/aboutwindow.h"
#include "desktop/windowfront.h"
#include "ui/controls.h"
#include "widgets/fixedstyle.h"
#include "widgets/handlerguard.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace zentrel {

namespace {

// On X11 a tool window is made transient for the program's client leader, and window managers then
// minimise and hide it along with the main window (KWin does): the popup is a window of its own there.
// Elsewhere (Windows) only a tool window stays out of the taskbar.
Qt::WindowFlags popupFlags() {
    const Qt::WindowType type =
        QGuiApplication::platformName() == QLatin1String("xcb") ? Qt::Window : Qt::Tool;
    return type | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

} // namespace

TForm4::TForm4(TForm3& about, TrayControl& tray, const HandlerGuard& guard)
    : QWidget(nullptr, popupFlags()), m_about(about), m_tray(tray) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Form4"));
    setAccessibleWindowRole(this, WindowRole::Frame);
    setFont(tableFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(92, 49);
    move(535, 396);

    // Created in this order, so that each later button lies over the one before it.
    m_button4 = makeButton("Button4", QStringLiteral("Button4"), QRect(34, 16, 27, 15));
    m_button1 = makeButton("Button1", QStringLiteral("O.K."), QRect(0, 0, 93, 17));
    m_button2 = makeButton("Button2", QStringLiteral("About Zentrel"), QRect(0, 16, 93, 17));
    m_button3 = makeButton("Button3", QStringLiteral("Close"), QRect(0, 32, 93, 17));
    setTabOrder(m_button1, m_button2);
    setTabOrder(m_button2, m_button3);
    setTabOrder(m_button3, m_button4);
    // The caption is never seen and the hidden button has no visible caption at all: a screen reader is
    // told instead what the popup is and how the keyboard reaches its choices.
    setAccessibleName(QStringLiteral("Zentrel tray menu"));
    setAccessibleDescription(
        QStringLiteral("Tab goes to O.K., which closes this menu, then to About Zentrel, "
                       "then to Close, which ends Zentrel; Space or Enter chooses."));
    m_button4->setAccessibleName(QStringLiteral("Zentrel tray menu, press Tab for its choices"));
    m_button4->setAccessibleDescription(
        QStringLiteral("Tab reaches O.K., About Zentrel and Close in turn; Space or Enter chooses."));

    connect(m_button1, &QPushButton::clicked, this, guard.wrap([this] { Button1Click(); }));
    connect(m_button2, &QPushButton::clicked, this, guard.wrap([this] { Button2Click(); }));
    connect(m_button3, &QPushButton::clicked, this, guard.wrap([this] { Button3Click(); }));
}

QPushButton* TForm4::makeButton(const char* name, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QPoint TForm4::placeOn(const QRect& screen) {
    const QSize size(92, 49);
    return QPoint(std::clamp(535, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())),
                  std::clamp(396, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
}

void TForm4::showPopup() {
    // The pointer is still over the icon that was clicked.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(screen ? placeOn(screen->geometry()) : QPoint(535, 396));
    showInFront(this);
    m_button4->setFocus(Qt::OtherFocusReason);
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as Space does; on Button4 that does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm4::Button1Click() {
    hide();
}

void TForm4::Button2Click() {
    m_about.startAnimation();
    hide();
    m_about.showWindow();
}

void TForm4::Button3Click() {
    m_tray.switchTrayIconsOff();
    // exit, not quit: quit asks every window to close first, and the main window refuses.
    QApplication::exit(0);
}

} // namespace zentrel
