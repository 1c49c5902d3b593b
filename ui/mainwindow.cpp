/*
 * Runs the tray program's main window, which stays a bare frame until it is first shown or asked
 * for a control. Before that, the setters and UpdatePowerPage write to m_pending; ensureBuilt then
 * makes the chart area, the notebook and the hide button and copies the waiting values in, and
 * from then on the controls hold the values. Button clicks pass through the handler guard to the
 * BitBtn methods, which leave setup work to SetupPage and chart work to ChartNavigation, while
 * MonthChart paints on the window's own surface. The levels come from the shared session's
 * reading, which has to be computed before UpdatePowerPage shows it.
 */
#include "ui/mainwindow.h"

#include "desktop/windowfront.h"
#include "ui/chartnavigation.h"
#include "ui/controls.h"
#include "ui/mainwindowlayout.h"
#include "ui/monthchart.h"
#include "ui/setuppage.h"
#include "widgets/balloonhint.h"
#include "widgets/bitbtn.h"
#include "widgets/fixedstyle.h"
#include "widgets/handlerguard.h"
#include "widgets/iconlibrary.h"
#include "widgets/maskedit.h"
#include "widgets/neatometer.h"
#include "widgets/shadowbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

namespace zentrel {

// The session, the tray and the guard are kept as references, so they must outlive the window.
// Nothing here may touch a notebook or chart control, as those pointers stay null until
// ensureBuilt runs.
TForm2::TForm2(Session& session, TrayControl& tray, const HandlerGuard& guard)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_session(session), m_tray(tray), m_guard(guard) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Zentrel by Malvo"));
    setAccessibleWindowRole(this, WindowRole::Frame);
    setWindowIcon(IconLibrary::icon(QStringLiteral("1MAINICON")));
    setFont(tableFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(349, 283);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, colour::silver);
    setPalette(silver);
    setAutoFillBackground(true);

    m_balloonHint1 = new TBalloonHint(this);
    m_balloonHint1->setObjectName(QStringLiteral("BalloonHint1"));
}

// Defined here, where MonthChart, ChartNavigation and SetupPage are complete types, as unique_ptr
// needs to delete them. The three go before QWidget's destructor deletes the child controls they
// refer to, and m_navigation, declared after m_chart, goes before the chart it refers to.
TForm2::~TForm2() = default;

MonthChart& TForm2::chart() {
    ensureBuilt();
    return *m_chart;
}

void TForm2::ensureBuilt() {
    if (m_built)
        return;
    // Set before the building, not after it: setActivePage and activePage, called further down,
    // look at this flag and would otherwise go on using m_pending. It also makes a nested call
    // return at once instead of building a second set of controls.
    m_built = true;
    namespace layout = mainwindowlayout;
    const auto connectClick = [this](TBitBtn* button, void (TForm2::*handler)()) {
        connect(button, &TBitBtn::clicked, this, m_guard.wrap([this, handler] { (this->*handler)(); }));
    };

    // The chart area first, so that the notebook lies over the parts of it inside the normal layout.
    const layout::ChartArea area = layout::buildChartArea(this);
    connectClick(area.BitBtn5, &TForm2::BitBtn5Click);
    connectClick(area.BitBtn4, &TForm2::BitBtn4Click);
    connectClick(area.BitBtn6, &TForm2::BitBtn6Click);
    m_chart = std::make_unique<MonthChart>(m_session, *this);
    m_chart->setLabels(area.labels);
    // The reader fetches the date at each call, so the chart follows what MaskEdit1 holds at that
    // moment.
    m_chart->setBirthDateReader([this] { return BirthDate(); });

    m_notebook = layout::buildNotebook(this);
    const layout::PowerPage power =
        layout::buildPowerPage(layout::addPage(m_notebook, QStringLiteral("Your Power")));
    m_label9 = power.Label9;
    m_meters = power.meters;
    const layout::DetailsPage details =
        layout::buildDetailsPage(layout::addPage(m_notebook, QStringLiteral("Details")));
    m_maskEdit2 = details.MaskEdit2;
    m_maskEdit2->setHandlerGuard(m_guard);
    connectClick(details.BitBtn8, &TForm2::BitBtn8Click);
    const layout::SetupPage setup =
        layout::buildSetupPage(layout::addPage(m_notebook, QStringLiteral("Setup")));
    m_bitBtn1 = setup.BitBtn1;
    m_edit1 = setup.Edit1;
    m_maskEdit1 = setup.MaskEdit1;
    m_maskEdit1->setHandlerGuard(m_guard);
    connectClick(m_bitBtn1, &TForm2::BitBtn1Click);
    m_setup = std::make_unique<SetupPage>(m_session, m_guard, *m_edit1, *m_maskEdit1, [this] {
        // The order matters: the greeting's accessible name is renewed and its page brought to the
        // front before the focus arrives there, so the old reading is not what gets spoken.
        UpdatePowerPage();
        setActivePage(QStringLiteral("Your Power"));
        // The page's first stop, the greeting, so that a screen reader reads the new reading at once.
        m_label9->setFocus(Qt::OtherFocusReason);
    });
    m_memo2 = layout::buildTextPage(layout::addPage(m_notebook, QStringLiteral("What is Biorhythm ?")));
    connectClick(layout::buildStopPage(layout::addPage(m_notebook, QStringLiteral("Stop"))),
                 &TForm2::BitBtn2Click);
    connectClick(layout::buildHelpPage(layout::addPage(m_notebook, QStringLiteral("Help"))),
                 &TForm2::BitBtn3Click);

    m_shadowButton1 = layout::buildHideButton(this);
    connect(m_shadowButton1, &TShadowButton::clicked, this, m_guard.wrap([this] { ShadowButton1Click(); }));
    setTabOrder(m_notebook, m_shadowButton1);

    // Controls is filled by position, so these values must keep the order of the struct's fields.
    // m_notebook and m_shadowButton1 are both taken as plain QWidget pointers, and swapping them
    // would still compile.
    m_navigation = std::make_unique<ChartNavigation>(
        m_session, *m_chart,
        ChartNavigation::Controls{this, m_notebook, m_shadowButton1, area.chartOnly, area.all, area.BitBtn4,
                                  m_maskEdit2},
        [this] { return BirthDate(); });

    // The waiting values move into the controls once; after this m_pending is out of date and is
    // no longer read.
    m_edit1->setText(m_pending.firstName);
    m_maskEdit1->setText(m_pending.birthDate);
    m_maskEdit2->setText(m_pending.projectionStart);
    m_label9->setText(m_pending.greeting);
    for (std::size_t i = 0; i < 3; ++i)
        m_meters[i]->setCompleted(m_pending.meters[i]);
    setActivePage(m_pending.page);
    // Connected after the first page is chosen, so the one call below describes the finished
    // window.
    connect(m_notebook, &QTabWidget::currentChanged, this, &TForm2::describePowerPage);
    // The chart layout hides the notebook, and with it the page the window's description reads.
    m_notebook->installEventFilter(this);
    describePowerPage();
}

void TForm2::describePowerPage() {
    // What a screen reader reads for the greeting, and for the window while "Your Power" is in front: the
    // greeting and the day's levels with their cycles, so that the window shown on that page, or the page
    // shown after OK, reads them at once.
    QStringList levels;
    // With meters named A, B and C at 40, 75 and 90, the reading is the greeting followed by "A 40
    // percent, B 75 percent, C 90 percent."
    for (const TNeatoMeter* meter : m_meters)
        levels << QStringLiteral("%1 %2 percent").arg(meter->accessibleName()).arg(meter->Completed());
    const QString reading = m_label9->text() + u' ' + levels.join(QStringLiteral(", ")) + u'.';
    m_label9->setAccessibleName(reading);
    // isHidden tells whether the notebook itself was hidden, not whether it is on screen. While
    // the window is still hidden the notebook therefore counts as in front, and the description is
    // ready before the first show.
    const bool powerInFront = activePage() == QLatin1String("Your Power") && !m_notebook->isHidden();
    setAccessibleDescription(powerInFront ? reading : QString());
    // A tab tells a screen reader its hint as its description, and the notebook shows no hints, so the
    // tab's hint carries the reading to the user who moves onto the page with the arrow keys.
    for (int i = 0; i < m_notebook->count(); ++i) {
        if (m_notebook->tabText(i) == QLatin1String("Your Power"))
            m_notebook->setTabToolTip(i, reading);
    }
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // These two events come when the notebook itself is shown or hidden, as the chart layout does,
    // and not when only the window is. The event is watched, not consumed.
    if (watched == m_notebook &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        describePowerPage();
    return QWidget::eventFilter(watched, event);
}

void TForm2::setVisible(bool visible) {
    // Building comes before the base call, so the window first appears with its controls. Hiding a
    // window that was never opened builds nothing.
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}

void TForm2::focusFirstName() {
    ensureBuilt();
    m_edit1->setFocus(Qt::OtherFocusReason);
    m_edit1->selectAll();
}

QTabWidget* TForm2::TabbedNotebook1() {
    return built(m_notebook);
}

QLineEdit* TForm2::Edit1() {
    return built(m_edit1);
}

TMaskEdit* TForm2::MaskEdit1() {
    return built(m_maskEdit1);
}

TMaskEdit* TForm2::MaskEdit2() {
    return built(m_maskEdit2);
}

QLabel* TForm2::Label9() {
    return built(m_label9);
}

TNeatoMeter* TForm2::NeatoMeter(int index) {
    // The index must be 0, 1 or 2, for the emotional, intellectual and physical level, the order
    // in which UpdatePowerPage fills them.
    return built(m_meters[static_cast<std::size_t>(index)]);
}

TShadowButton* TForm2::ShadowButton1() {
    return built(m_shadowButton1);
}

QTextEdit* TForm2::Memo2() {
    return built(m_memo2);
}

QString TForm2::FirstName() const {
    return m_built ? m_edit1->text() : m_pending.firstName;
}

void TForm2::setFirstName(const QString& name) {
    if (m_built)
        m_edit1->setText(name);
    else
        m_pending.firstName = name;
}

QString TForm2::BirthDate() const {
    return m_built ? m_maskEdit1->text() : m_pending.birthDate;
}

void TForm2::setBirthDate(const QString& date) {
    if (m_built)
        m_maskEdit1->setText(date);
    else
        m_pending.birthDate = date;
}

void TForm2::setActivePage(const QString& caption) {
    if (!m_built) {
        m_pending.page = caption;
        return;
    }
    // A caption that matches no tab leaves the current page in front. One stored before the
    // building is checked only here, when ensureBuilt passes it on.
    for (int i = 0; i < m_notebook->count(); ++i) {
        if (m_notebook->tabText(i) == caption) {
            m_notebook->setCurrentIndex(i);
            return;
        }
    }
}

QString TForm2::activePage() const {
    if (!m_built)
        return m_pending.page;
    return m_notebook->tabText(m_notebook->currentIndex());
}

void TForm2::showWindow() {
    // On a 1920 by 1080 screen at the origin the centre is (959, 539), so a client area of 349 by
    // 283 starts at (785, 398). The flag is set even when there is no primary screen, so centring
    // is tried once.
    if (!m_placed) {
        m_placed = true;
        // The client area is centred; the frame, whatever the desktop makes it, goes round it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(QRect(screen->geometry().center() - QPoint(width() / 2, height() / 2), size()));
    }
    showInFront(this);
}

void TForm2::UpdatePowerPage() {
    const Reading& reading = m_session.reading;
    const std::array<int, 3> levels{reading.EmotionalPercent, reading.IntellectualPercent,
                                    reading.PhysicalPercent};
    const std::string today =
        DateRules::FormatDate(m_session.rules.Today(), m_session.rules.shortDatePattern());
    const QString greeting = QStringLiteral("Hello ") + SetupPage::shownFirstName(FirstName()) +
                             QStringLiteral(", this is for today, ") + QString::fromStdString(today) + u'.';
    if (!m_built) {
        m_pending.meters = levels;
        m_pending.greeting = greeting;
        return;
    }
    for (std::size_t i = 0; i < 3; ++i)
        m_meters[i]->setCompleted(levels[i]);
    m_label9->setText(greeting);
    // Comes last, as it reads the label's text and the meters' values back from the controls.
    describePowerPage();
}

void TForm2::SetTodayAsProjectionStart() {
    // ChartNavigation::showChart takes the first eight characters of this text as the chart's
    // first day.
    const std::string pattern = m_session.rules.DetectDateFormat();
    const QString today = QString::fromStdString(DateRules::FormatDate(m_session.rules.Today(), pattern));
    if (m_built)
        m_maskEdit2->setText(today);
    else
        m_pending.projectionStart = today;
}

QString TForm2::normalizedFirstName(const QString& name) {
    return SetupPage::normalizedFirstName(name);
}

void TForm2::NormalizeFirstName() {
    // m_setup is null until the controls are built, so each call passed on to it builds them
    // first; the chart handlers do the same for m_navigation.
    ensureBuilt();
    m_setup->NormalizeFirstName();
}

void TForm2::Edit1Exit() {
    ensureBuilt();
    m_setup->Edit1Exit();
}

void TForm2::BitBtn1Click() {
    ensureBuilt();
    m_setup->BitBtn1Click();
}

// Qt hands a key to the window when the focused control leaves it unaccepted. Without the check of
// m_built, a window with no controls would find its null focus equal to the null m_edit1 and click
// a null button.
void TForm2::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button; OK is the window's default button, so Enter in the Setup page's
    // fields presses it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_built) {
        QWidget* focus = focusWidget();
        if (focus == m_edit1 || focus == m_maskEdit1) {
            m_bitBtn1->click();
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm2::BitBtn8Click() {
    ensureBuilt();
    m_navigation->showChart();
}

void TForm2::BitBtn6Click() {
    ensureBuilt();
    m_navigation->stepMonth(1);
}

void TForm2::BitBtn5Click() {
    ensureBuilt();
    // With the chart date on the last of the 30 days shown, day 29, this step and the one in
    // BitBtn6Click move by a whole chart: 29 - 59 = -30 and 29 + 1 = 30.
    m_navigation->stepMonth(-59);
}

void TForm2::BitBtn4Click() {
    ensureBuilt();
    m_navigation->closeChart();
}

void TForm2::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The chart is painted over the background drawn by the base class, and the child controls
    // then lie over both. There is no chart before ensureBuilt.
    if (m_chart) {
        QPainter p(this);
        m_chart->paint(p);
    }
}

void TForm2::ShadowButton1Click() {
    hide();
}

void TForm2::BitBtn2Click() {
    hide();
    m_tray.switchTrayIconsOff();
    // The loop ends once this click has been handled; exit, not quit, as quit would ask this very window
    // to close, which only hides it.
    QApplication::exit(0);
}

void TForm2::BitBtn3Click() {
    m_tray.showAbout();
}

void TForm2::closeEvent(QCloseEvent* event) {
    // The close box, Alt+F4 and the system menu's Close only hide the main window.
    event->ignore();
    // An ignored close event leaves the window on screen, so it has to be hidden here.
    hide();
}

} // namespace zentrel
