#include "app/traycontroller.h"

#include "app/calendarfollower.h"
#include "app/cyclewords.h"
#include "app/hostmenu.h"
#include "app/trayarrivalwatch.h"
#include "app/traypopup.h"
#include "desktop/untouchedwindow.h"
#include "model/reading.h"
#include "tray/trayhost.h"
#include "tray/trayicon.h"
#include "ui/mainwindow.h"
#include "ui/setuppage.h"
#include "widgets/fixedstyle.h"
#include "widgets/handlerguard.h"
#include "widgets/iconlibrary.h"

#include <QTimer>

namespace zentrel {

namespace {

const QString kHappy = flashIconName(Flash::Happy);
const QString kAttention = flashIconName(Flash::Attention);
const QString kProgramIcon = QStringLiteral("1MAINICON");

QTimer* makeTimer(QObject* parent, const char* name, int interval) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

// Enabling a timer that already runs must not restart its period.
void enable(QTimer* timer) {
    if (!timer->isActive())
        timer->start();
}

} // namespace

TForm1::TForm1(Session& session, ControllerWindows& windows, FirstRunInstaller& installer,
               const TrayHost& trayHost, const HandlerGuard& guard)
    : QWidget(nullptr, Qt::Tool), m_session(session), m_windows(windows), m_installer(installer),
      m_trayHost(trayHost) {
    setObjectName(QStringLiteral("Form1"));
    setAccessibleWindowRole(this, WindowRole::Frame);
    for (int cycle = 0; cycle < 3; ++cycle) {
        const QString name = cycleName(cycle);
        auto* icon = new TTrayIcon2(trayHost.area(), QStringLiteral("zentrel-") + name,
                                    QStringLiteral("Zentrel ") + name, this);
        icon->setObjectName(QStringLiteral("TrayIcon2%1").arg(cycle + 1));
        icon->setIcon(loadedIcon(kProgramIcon), kProgramIcon);
        if (cycle == 2)
            icon->setToolTip(QStringLiteral("Voici votre degr\u00e9 physique"));
        connect(icon, &TTrayIcon2::OnClick, this, guard.wrap([this] { TrayIconClick(); }));
        connect(icon, &TTrayIcon2::OnRightClick, this, guard.wrap([this] { TrayIconRightClick(); }));
        m_trayIcons[cycle] = icon;
    }
    // Hosts that show only menus get it; hosts that ask for the program's own window get the popup.
    m_hostMenu = std::make_unique<HostMenu>(m_windows, guard, [this] { TrayIconClick(); });
    for (TTrayIcon2* icon : m_trayIcons)
        icon->setHostMenu(m_hostMenu.get());
    for (TTrayIcon2* icon : m_trayIcons)
        icon->setActive(true);

    m_timer1 = makeTimer(this, "Timer1", 1);
    m_timer2 = makeTimer(this, "Timer2", 1000);
    m_timer3 = makeTimer(this, "Timer3", 1000);
    m_timer4 = makeTimer(this, "Timer4", 3600000);
    m_iconWait = makeTimer(this, "iconWait", trayHost.showBound());
    m_iconWait->setSingleShot(true);
    connect(m_iconWait, &QTimer::timeout, this, guard.wrap([this] { iconWaitOver(); }));
    connect(m_timer1, &QTimer::timeout, this, guard.wrap([this] { Timer1Timer(); }));
    connect(m_timer2, &QTimer::timeout, this, guard.wrap([this] { Timer2Timer(); }));
    connect(m_timer3, &QTimer::timeout, this, guard.wrap([this] { Timer3Timer(); }));
    connect(m_timer4, &QTimer::timeout, this, guard.wrap([this] { Timer4Timer(); }));
    m_calendar = new CalendarFollower(m_session.rules.clock(), this);
    connect(m_calendar, &CalendarFollower::newDay, this, guard.wrap([this] { followNewDay(); }));

    guard.run([this] { FormCreate(); });
    m_timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    // The controller is a window only so that it can own the icons; it never shows.
    move(-5000, y());
    hide();
    // The icons follow the notification area by themselves; at logon the program often starts before
    // the panel, and the window shown meanwhile goes away again once an icon is seen, unless the user has
    // touched it. A panel that has come may still show nothing (a watcher that never answers, a tray that
    // never embeds): the wait for the icons begins.
    m_trayWatch = new TrayArrivalWatch(m_trayHost, this);
    connect(m_trayWatch, &TrayArrivalWatch::trayCame, this, [this] { awaitIcons(); });
    connect(m_trayWatch, &TrayArrivalWatch::iconSeen, this, [this] {
        m_iconWait->stop();
        if (m_fallbackWindow && m_fallbackWindow->stillUntouched())
            m_windows.mainWindow().hide();
        m_fallbackWindow.reset();
    });
    // A panel that ends takes the icons with it: the window comes back, once the start-up has decided
    // what to show, unless the user has it open already.
    connect(m_trayWatch, &TrayArrivalWatch::trayGone, this, [this] {
        if (!(m_timer1 && m_timer1->isActive()) && !m_windows.mainWindow().isVisible())
            showFallbackWindow();
    });
    m_trayWatch->start();
}

int TForm1::percent(int cycle) const {
    return cyclePercent(m_session.reading, cycle);
}

void TForm1::readToday() {
    ComputeTodayCycles(m_session.reading, m_session.rules, m_windows.mainWindow().BirthDate().toStdString());
    m_calendar->start();
}

// Between the hourly refreshes a new calendar day brings its reading at once: meters, greeting and icons.
void TForm1::followNewDay() {
    readToday();
    m_windows.mainWindow().UpdatePowerPage();
    UpdateTrayIcons();
    enable(m_timer2);
}

void TForm1::Timer1Timer() {
    TForm2& form2 = m_windows.mainWindow();
    form2.hide();
    if (m_session.settings.fileExists())
        settingsPath();
    else
        firstRunPath();
}

void TForm1::settingsPath() {
    TForm2& form2 = m_windows.mainWindow();
    m_timer1->stop();
    // An upgrade over a version that named its entries otherwise is as clean as a first install: its
    // first run is long past, so the start that finds the settings replaces them.
    m_installer.replaceFormerEntries();
    const std::optional<SettingsTexts> texts = m_session.settings.ReadSettingsFile();
    if (!texts) {
        // The file went away between the look and the read: take it as a first run.
        firstRunPath();
        return;
    }
    form2.setFirstName(texts->name);
    form2.setBirthDate(texts->date);
    form2.SetTodayAsProjectionStart();
    m_timer1->deleteLater();
    m_timer1 = nullptr;
    if (!m_trayHost.available())
        showFallbackWindow();
    else
        awaitIcons();
    readToday();
    form2.UpdatePowerPage();
    UpdateTrayIcons();
    enable(m_timer2);
    enable(m_timer4);
}

// Without a notification area the window is the only way to see and end the program.
void TForm1::showFallbackWindow() {
    TForm2& form2 = m_windows.mainWindow();
    form2.setActivePage(QStringLiteral("Your Power"));
    form2.showWindow();
    enable(m_timer3);
    m_fallbackWindow = std::make_unique<UntouchedWindow>(form2);
}

void TForm1::awaitIcons() {
    if (!m_trayHost.iconShown())
        m_iconWait->start();
}

// A notification area that has shown none of the icons by now leaves the program as unseen as none.
void TForm1::iconWaitOver() {
    if (!m_trayHost.iconShown() && !(m_timer1 && m_timer1->isActive()) && !m_windows.mainWindow().isVisible())
        showFallbackWindow();
}

void TForm1::firstRunPath() {
    TForm2& form2 = m_windows.mainWindow();
    m_timer1->stop();
    m_installer.installProgramGroups();
    form2.setActivePage(QStringLiteral("Setup"));
    form2.showWindow();
    form2.focusFirstName();
    enable(m_timer3);
    enable(m_timer4);
}

const QIcon& TForm1::loadedIcon(const QString& name) {
    const QString key = name.toLower();
    auto loaded = m_loadedIcons.find(key);
    if (loaded == m_loadedIcons.end())
        loaded = m_loadedIcons.insert(key, IconLibrary::icon(key));
    return *loaded;
}

void TForm1::showIcon(int cycle, const QString& name) {
    m_iconNames[cycle] = name;
    m_trayIcons[cycle]->setIcon(loadedIcon(name), name);
}

void TForm1::UpdateTrayIcons() {
    const QString name = SetupPage::shownFirstName(m_windows.mainWindow().FirstName());
    for (int cycle = 0; cycle < 3; ++cycle) {
        const int level = percent(cycle);
        showIcon(cycle, levelIconName(cycle, CycleDecile(level)));
        m_trayIcons[cycle]->setToolTip(cycleToolTip(cycle, name, level));
    }
}

void TForm1::Timer2Timer() {
    bool anyExtreme = false;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const int decile = CycleDecile(percent(cycle));
        const Flash flash = cycleFlash(decile);
        if (flash == Flash::None)
            continue;
        // Each tick shows the flash icon, or the level icon after it; a flash of the other kind shows the
        // flash icon at once.
        const QString flashIcon = flashIconName(flash);
        showIcon(cycle, m_iconNames[cycle] != flashIcon ? flashIcon : levelIconName(cycle, decile));
        anyExtreme = true;
    }
    if (!anyExtreme)
        m_timer2->stop();
}

void TForm1::Timer3Timer() {
    if (m_windows.mainWindow().isVisible())
        return;
    m_timer3->stop();
    readToday();
    UpdateTrayIcons();
    enable(m_timer2);
}

void TForm1::Timer4Timer() {
    readToday();
    UpdateTrayIcons();
    enable(m_timer2);
}

void TForm1::TrayIconClick() {
    m_fallbackWindow.reset();
    enable(m_timer3);
    m_windows.mainWindow().setActivePage(QStringLiteral("Your Power"));
    m_windows.mainWindow().showWindow();
}

void TForm1::TrayIconRightClick() {
    m_windows.trayPopup().showPopup();
}

void TForm1::switchTrayIconsOff() {
    for (TTrayIcon2* icon : m_trayIcons)
        icon->setActive(false);
}

} // namespace zentrel
