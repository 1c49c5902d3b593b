#include "app/aboutwindow.h"

#include "app/version.h"
#include "desktop/windowfront.h"
#include "ui/controls.h"
#include "widgets/bitbtn.h"
#include "widgets/fixedstyle.h"
#include "widgets/handlerguard.h"
#include "widgets/iconlibrary.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace zentrel {

namespace {

// Both pictures get the same rectangle and begin hidden, so neither is seen until the first tick,
// which finds Image1 hidden and shows it.
QLabel* makeImage(QWidget* parent, const char* name) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(230, 148, 83, 69);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->hide();
    return image;
}

} // namespace

TForm3::TForm3(const HandlerGuard& guard)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("About Zentrel by Malvo"));
    setAccessibleWindowRole(this, WindowRole::Dialog);
    setFixedSize(416, 362);
    // The face of the program's other windows, for the OK button's caption: without it the caption takes
    // the desktop's default face, which differs between systems.
    setFont(tableFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    m_label1 = new QLabel(QStringLiteral("Zentrel version %1,96").arg(QLatin1String(kVersion)), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(18, 24, 385, 49);
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPixelSize(21);
    m_label1->setFont(title);
    QPalette white = m_label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_label1->setPalette(white);

    m_image1 = makeImage(this, "Image1");
    m_image2 = makeImage(this, "Image2");

    m_bitBtn3 = new TBitBtn(QStringLiteral("OK"), this);
    m_bitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    m_bitBtn3->setGeometry(148, 316, 135, 31);
    m_bitBtn3->setSpacing(30);
    m_bitBtn3->setDefault(true);
    QPalette buttonPalette = QGuiApplication::palette();
    m_bitBtn3->setPalette(buttonPalette);
    connect(m_bitBtn3, &QPushButton::clicked, this, guard.wrap([this] { BitBtn3Click(); }));

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, guard.wrap([this] { Timer1Timer(); }));
}

void TForm3::startAnimation() {
    // Starting a running QTimer begins its interval anew, so repeated calls could hold back the
    // next tick.
    if (!m_timer1->isActive())
        m_timer1->start();
}

// Centres on the whole primary screen: at 1920 by 1080 from the origin, the centre 959, 539 less
// half of 416 by 362 gives 751, 358. Without a screen the window is not moved.
void TForm3::showWindow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    showInFront(this);
    m_bitBtn3->setFocus();
}

void TForm3::Timer1Timer() {
    // isHidden, not isVisible: the pictures keep their state while the window itself is hidden.
    if (!m_image1->isHidden()) {
        m_image1->hide();
        m_image2->show();
    } else {
        m_image2->hide();
        m_image1->show();
    }
}

// The hide event that follows is not spontaneous, so it notes no resume, and the next opening
// needs startAnimation again.
void TForm3::BitBtn3Click() {
    m_timer1->stop();
    hide();
}

void TForm3::hideEvent(QHideEvent* event) {
    // However the window went (OK, the window manager's close box, Alt+F4, a minimise), the animation
    // does not run unseen; a window the window manager brings back goes on with it.
    if (event->spontaneous() && m_timer1->isActive())
        m_resumeAnimation = true;
    // Stopped only after the test above, which has to see whether the timer was still running.
    m_timer1->stop();
    QWidget::hideEvent(event);
}

void TForm3::loadPictures() {
    // Read when the window is first shown: most runs never show it, and the start-up does not wait.
    if (m_picturesLoaded)
        return;
    m_picturesLoaded = true;
    m_image1->setPixmap(QPixmap::fromImage(IconLibrary::picture(QStringLiteral("creature1"))));
    m_image2->setPixmap(QPixmap::fromImage(IconLibrary::picture(QStringLiteral("creature2"))));
    m_bitBtn3->setGlyph(QPixmap::fromImage(IconLibrary::picture(QStringLiteral("bulbglyph"))),
                        QPixmap::fromImage(IconLibrary::picture(QStringLiteral("bulbglyphgrey"))));
}

void TForm3::showEvent(QShowEvent* event) {
    loadPictures();
    if (event->spontaneous() && std::exchange(m_resumeAnimation, false))
        m_timer1->start();
    QWidget::showEvent(event);
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // OK is the default button: Enter presses it wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the clicked signal, so the key runs the same guarded handler as the mouse.
        m_bitBtn3->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zentrel
