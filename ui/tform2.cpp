/*
 * Builds the main window and fills it from the shared session. The constructor creates the
 * notebook and its fields once; UpdatePowerPage later copies the percentages held in the session's
 * reading into the meters and composes the greeting from Edit1, while SetTodayAsProjectionStart
 * puts today's date into MaskEdit2. No reading is computed here, so the session's must be up to
 * date before UpdatePowerPage is called.
 */
#include "ui/tform2.h"

#include "platform/neatometer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>

namespace zentrel {

namespace {

// Sizes are in pixels, not points, so that text keeps its proportion to the fixed pixel geometry:
// the 17 pixel heading has to fit a label 19 pixels high.
QFont fontOf(const QString& family, int pixelSize, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// CustomizeWindowHint drops the default title bar controls, so only those listed appear: a system
// menu and a close box, without minimise or maximise.
TForm2::TForm2(Session& session, TrayControl& tray)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_session(session), m_tray(tray) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Zentrel by Malvo"));
    setFont(fontOf(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(349, 283);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(silver);
    setAutoFillBackground(true);

    m_notebook = new QTabWidget(this);
    m_notebook->setObjectName(QStringLiteral("TabbedNotebook1"));
    // The notebook ends at y = 248, which leaves 35 of the window's 283 pixels free below it.
    m_notebook->setGeometry(0, 1, 349, 247);

    QWidget* power = addPage(QStringLiteral("Your Power"));
    m_label9 = new QLabel(power);
    m_label9->setObjectName(QStringLiteral("Label9"));
    m_label9->setGeometry(2, 6, 339, 19);
    m_label9->setAlignment(Qt::AlignCenter);
    m_label9->setFont(fontOf(QStringLiteral("Times New Roman"), 17, true));
    m_label9->setStyleSheet(QStringLiteral("background: rgb(0,0,255); color: white;"));
    // Colour, left edge and meter share an index, and UpdatePowerPage relies on the same order: 0
    // is emotional in red, 1 intellectual in yellow, 2 physical in green.
    const QColor barColours[3] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0)};
    const int meterLefts[3] = {28, 134, 238};
    for (int i = 0; i < 3; ++i) {
        m_meters[i] = new TNeatoMeter(power);
        m_meters[i]->setObjectName(QStringLiteral("NeatoMeter%1").arg(i + 1));
        m_meters[i]->setGeometry(meterLefts[i], 52, 75, 157);
        m_meters[i]->setBarColor(barColours[i]);
    }

    QWidget* details = addPage(QStringLiteral("Details"));
    m_maskEdit2 = new QLineEdit(QStringLiteral("01/01/01"), details);
    m_maskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    m_maskEdit2->setGeometry(128, 134, 91, 32);
    // Room for a date such as 01/01/01; a longer text is cut to this length, also when the program
    // sets it.
    m_maskEdit2->setMaxLength(8);
    m_maskEdit2->setFont(fontOf(QStringLiteral("Arial"), 21));

    QWidget* setup = addPage(QStringLiteral("Setup"));
    m_edit1 = new QLineEdit(QStringLiteral("First Name"), setup);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setGeometry(164, 44, 167, 40);
    m_edit1->setFont(fontOf(QStringLiteral("Arial"), 27));
    m_maskEdit1 = new QLineEdit(QStringLiteral("01/01/01"), setup);
    m_maskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    m_maskEdit1->setGeometry(82, 134, 117, 40);
    m_maskEdit1->setMaxLength(8);
    m_maskEdit1->setFont(fontOf(QStringLiteral("Arial"), 27));

    addPage(QStringLiteral("What is Biorhythm ?"));
    addPage(QStringLiteral("Stop"));
    addPage(QStringLiteral("Help"));
}

TForm2::~TForm2() = default;

// The page starts without a parent; addTab makes it the notebook's child, which then owns it. The
// caption is also the key setActivePage searches for.
QWidget* TForm2::addPage(const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    m_notebook->addTab(page, caption);
    return page;
}

// Captions must match exactly, including the space before the question mark in "What is Biorhythm
// ?"; without a match the current page stays.
void TForm2::setActivePage(const QString& caption) {
    for (int i = 0; i < m_notebook->count(); ++i) {
        if (m_notebook->tabText(i) == caption) {
            m_notebook->setCurrentIndex(i);
            return;
        }
    }
}

QString TForm2::activePage() const {
    return m_notebook->tabText(m_notebook->currentIndex());
}

void TForm2::showWindow() {
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            // On a 1920 by 1080 screen at the origin the centre is (959, 539), so the window goes
            // to (785, 398).
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    // show() changes nothing for a window already visible, so raising and activating are what
    // bring it forward then.
    raise();
    activateWindow();
}

void TForm2::UpdatePowerPage() {
    const Reading& reading = m_session.reading;
    m_meters[0]->setCompleted(reading.EmotionalPercent);
    m_meters[1]->setCompleted(reading.IntellectualPercent);
    m_meters[2]->setCompleted(reading.PhysicalPercent);
    const std::string today =
        DateRules::FormatDate(m_session.rules.Today(), m_session.rules.shortDatePattern());
    m_label9->setText(QStringLiteral("Hello ") + m_edit1->text() + QStringLiteral(", this is for today, ") +
                      QString::fromStdString(today) + u'.');
}

void TForm2::SetTodayAsProjectionStart() {
    // The detected pattern is used here, the rules' short date pattern in the greeting, so the two
    // dates may be written differently.
    const std::string pattern = m_session.rules.DetectDateFormat();
    m_maskEdit2->setText(QString::fromStdString(DateRules::FormatDate(m_session.rules.Today(), pattern)));
}

void TForm2::closeEvent(QCloseEvent* event) {
    // The close box, Alt+F4 and the system menu's Close only hide the main window.
    event->ignore();
    // Ignoring the event alone would leave the window on the screen.
    hide();
}

} // namespace zentrel
