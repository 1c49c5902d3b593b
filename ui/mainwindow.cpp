#include "ui/mainwindow.h"

#include "platform/balloonhint.h"
#include "platform/bitbtn.h"
#include "platform/handlerguard.h"
#include "platform/iconlibrary.h"
#include "platform/maskedit.h"
#include "platform/neatometer.h"
#include "platform/shadowbutton.h"
#include "ui/controls.h"
#include "ui/monthchart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace zentrel {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kSansSerif = QStringLiteral("MS Sans Serif");

TBitBtn* makeBitBtn(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                    const QString& glyph, const QString& hint) {
    auto* button = new TBitBtn(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setGlyph(QPixmap::fromImage(IconLibrary::picture(glyph)));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    int pixelSize, const QString& hint) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setFont(tableFont(kArial, pixelSize));
    edit->setToolTip(hint);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour::black);
    edit->setPalette(palette);
    return edit;
}

TMaskEdit* makeDateEdit(QWidget* parent, const char* name, const QRect& geometry, int pixelSize,
                        const QString& hint) {
    auto* edit = new TMaskEdit(QStringLiteral("!99/99/00;1;_"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setFont(tableFont(kArial, pixelSize));
    edit->setToolTip(hint);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour::black);
    edit->setPalette(palette);
    return edit;
}

} // namespace

TForm2::TForm2(Session& session, TrayControl& tray)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_session(session), m_tray(tray) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Zentrel by Malvo"));
    setWindowIcon(IconLibrary::icon(QStringLiteral("1MAINICON")));
    setFont(tableFont(kSansSerif, 11));
    setFixedSize(349, 283);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, colour::silver);
    setPalette(silver);
    setAutoFillBackground(true);

    m_balloonHint1 = new TBalloonHint(this);
    m_balloonHint1->setObjectName(QStringLiteral("BalloonHint1"));
}

TForm2::~TForm2() = default;

MonthChart& TForm2::chart() {
    ensureBuilt();
    return *m_chart;
}

void TForm2::ensureBuilt() {
    if (m_built)
        return;
    m_built = true;

    // The chart area first, so that the notebook lies over the parts of it inside the normal layout.
    buildChartArea();
    m_chart = std::make_unique<MonthChart>(m_session, *this);
    MonthChart::Labels labels;
    labels.firstRow = findChild<QLabel*>(QStringLiteral("Label20"));
    labels.secondRow = findChild<QLabel*>(QStringLiteral("Label21"));
    labels.weekdays = findChild<QLabel*>(QStringLiteral("Label44"));
    labels.best = {findChild<QLabel*>(QStringLiteral("Label22")),
                   findChild<QLabel*>(QStringLiteral("Label24")),
                   findChild<QLabel*>(QStringLiteral("Label26"))};
    labels.worst = {findChild<QLabel*>(QStringLiteral("Label23")),
                    findChild<QLabel*>(QStringLiteral("Label25")),
                    findChild<QLabel*>(QStringLiteral("Label27"))};
    m_chart->setLabels(labels);
    m_chart->setBirthDateReader([this] { return BirthDate(); });

    m_notebook = new QTabWidget(this);
    m_notebook->setObjectName(QStringLiteral("TabbedNotebook1"));
    m_notebook->setGeometry(0, 1, 349, 247);
    m_notebook->tabBar()->setFont(tableFont(kSansSerif, 12));
    m_notebook->tabBar()->setUsesScrollButtons(false);
    // All six tabs fit in one row of the 349-pixel window only with narrow tabs.
    m_notebook->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));
    m_notebook->tabBar()->setExpanding(false);
    m_notebook->setToolTip(QStringLiteral("Click on one of the tab to choose a other menu..."));
    m_notebook->setProperty(TBalloonHint::noBalloonProperty, true);
    m_notebook->tabBar()->setProperty(TBalloonHint::noBalloonProperty, true);
    buildPowerPage(addPage(QStringLiteral("Your Power")));
    buildDetailsPage(addPage(QStringLiteral("Details")));
    buildSetupPage(addPage(QStringLiteral("Setup")));
    buildTextPage(addPage(QStringLiteral("What is Biorhythm ?")));
    buildStopPage(addPage(QStringLiteral("Stop")));
    buildHelpPage(addPage(QStringLiteral("Help")));

    m_shadowButton1 = new TShadowButton(QStringLiteral("CLICK HERE TO HIDE THIS WINDOW"), this);
    m_shadowButton1->setObjectName(QStringLiteral("ShadowButton1"));
    m_shadowButton1->setGeometry(8, 252, 335, 29);
    m_shadowButton1->setFaceColor(colour::green);
    m_shadowButton1->setFont(timesFont(12));
    QPalette white = m_shadowButton1->palette();
    white.setColor(QPalette::ButtonText, colour::white);
    m_shadowButton1->setPalette(white);
    m_shadowButton1->setToolTip(
        QStringLiteral("Click here if you want to hide this window and only see the tray icons..."));
    connect(m_shadowButton1, &TShadowButton::clicked, this,
            HandlerGuard::wrap([this] { ShadowButton1Click(); }));
    setTabOrder(m_notebook, m_shadowButton1);

    m_edit1->setText(m_pending.firstName);
    m_maskEdit1->setText(m_pending.birthDate);
    m_maskEdit2->setText(m_pending.projectionStart);
    m_label9->setText(m_pending.greeting);
    for (std::size_t i = 0; i < 3; ++i)
        m_meters[i]->setCompleted(m_pending.meters[i]);
    setActivePage(m_pending.page);
}

void TForm2::setVisible(bool visible) {
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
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
    return m_built ? m_maskEdit1->Text() : m_pending.birthDate;
}

void TForm2::setBirthDate(const QString& date) {
    if (m_built)
        m_maskEdit1->setText(date);
    else
        m_pending.birthDate = date;
}

void TForm2::buildChartArea() {
    struct ChartLabel {
        const char* name;
        QRect geometry;
        int size;
        const char* text;
        Qt::Alignment alignment;
        QColor colour;
        bool underline;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    const ChartLabel labels[] = {
        {"Label31",
         {8, 0, 629, 29},
         24,
         "Hello, here is your power for this month...",
         Qt::AlignHCenter | Qt::AlignTop,
         colour::black,
         true},
        {"Label44", {2, 28, 639, 14}, 15, "  ", left, colour::black, false},
        {"Label39", {5, 27, 22, 17}, 13, "%", right, colour::black, false},
        {"Label32", {5, 45, 22, 17}, 13, "100", right, colour::black, false},
        {"Label34", {5, 70, 22, 17}, 13, "90", right, colour::black, false},
        {"Label35", {5, 95, 22, 17}, 13, "80", right, colour::black, false},
        {"Label36", {5, 120, 22, 17}, 13, "70", right, colour::black, false},
        {"Label37", {5, 145, 22, 17}, 13, "60", right, colour::black, false},
        {"Label38", {5, 170, 22, 17}, 13, "50", right, colour::black, false},
        {"Label40", {5, 195, 22, 17}, 13, "40", right, colour::black, false},
        {"Label41", {5, 220, 22, 17}, 13, "30", right, colour::black, false},
        {"Label42", {5, 245, 22, 17}, 13, "20", right, colour::black, false},
        {"Label43", {5, 270, 22, 17}, 13, "10", right, colour::black, false},
        {"Label33", {5, 289, 22, 17}, 13, "0", right, colour::black, false},
        {"Label20", {0, 306, 637, 14}, 13, "     ", left, colour::black, false},
        {"Label21", {-4, 320, 641, 14}, 13, "            ", left, colour::black, false},
        {"Label28", {31, 342, 188, 19}, 19, "Critical Emotional Days", left, colour::red, true},
        {"Label29", {233, 342, 196, 19}, 19, "Critical Intellectual Days", left, colour::yellow, true},
        {"Label30", {441, 342, 192, 19}, 19, "Critical Physical Days", left, colour::lime, true},
        {"Label22", {21, 362, 206, 19}, 13, "Best :", left, colour::black, false},
        {"Label23", {21, 376, 208, 19}, 13, "Worst :", left, colour::black, false},
        {"Label24", {229, 362, 208, 19}, 13, "Best :", left, colour::black, false},
        {"Label25", {231, 376, 206, 19}, 13, "Worst :", left, colour::black, false},
        {"Label26", {437, 362, 196, 19}, 13, "Best :", left, colour::black, false},
        {"Label27", {437, 376, 196, 19}, 13, "Worst :", left, colour::black, false},
    };
    for (const ChartLabel& spec : labels) {
        QLabel* label = makeLabel(this, spec.name, QString::fromLatin1(spec.text), spec.geometry,
                                  timesFont(spec.size, false, spec.underline), spec.colour, colour::silver,
                                  LabelSize::Fixed);
        label->setAlignment(spec.alignment);
    }
    for (const char* hidden : {"Label31", "Label44", "Label42", "Label43"})
        findChild<QLabel*>(QString::fromLatin1(hidden))->hide();

    const QFont buttonFont = tableFont(kSansSerif, 11);
    struct ChartButton {
        const char* name;
        const char* caption;
        QRect geometry;
        const char* glyph;
        const char* hint;
        void (TForm2::*handler)();
    };
    const ChartButton buttons[] = {
        {"BitBtn5",
         "Prior Mounth",
         {66, 400, 141, 25},
         "glyphprior",
         "Click there to see your prior curve...",
         &TForm2::BitBtn5Click},
        {"BitBtn4",
         "Close",
         {262, 400, 121, 25},
         "glyphok",
         "Click here to hide this window...",
         &TForm2::BitBtn4Click},
        {"BitBtn6",
         "Next Mounth",
         {428, 400, 143, 25},
         "glyphnext",
         "Click here to see your next curve...",
         &TForm2::BitBtn6Click},
    };
    for (const ChartButton& spec : buttons) {
        TBitBtn* button = makeBitBtn(this, spec.name, QString::fromLatin1(spec.caption), spec.geometry,
                                     QString::fromLatin1(spec.glyph), QString::fromLatin1(spec.hint));
        button->setFont(tableFont(kSansSerif, 11));
        const auto handler = spec.handler;
        connect(button, &TBitBtn::clicked, this, HandlerGuard::wrap([this, handler] { (this->*handler)(); }));
    }
}

void TForm2::buildPowerPage(QWidget* page) {
    makePicture(page, "Image1", QStringLiteral("clouds"), {-8, -2, 357, 233}, true);
    m_label9 = makeLabel(page, "Label9", QString(), {2, 6, 339, 19}, timesFont(17, true), colour::white,
                         colour::blue, LabelSize::Fixed);
    m_label9->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    makeLabel(page, "Label1", QStringLiteral("Emotional"), {18, 28, 88, 23}, timesFont(21), colour::red);
    makeLabel(page, "Label2", QStringLiteral("Intellectual"), {129, 28, 93, 23}, timesFont(21),
              colour::yellow);
    makeLabel(page, "Label3", QStringLiteral("Physical "), {239, 28, 74, 23}, timesFont(21), colour::lime);
    struct Meter {
        int left;
        QColor bar;
        const char* name;
        const char* hint;
    };
    const Meter meters[3] = {
        {28, colour::red, "Emotional", "Here you see your percent of Emotional Power..."},
        {134, colour::yellow, "Intellectual", "There you see your percent of Intellectual Power..."},
        {238, colour::lime, "Physical", "Here you see your percent of Physical Power..."},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        auto* meter = new TNeatoMeter(page);
        meter->setObjectName(QStringLiteral("NeatoMeter%1").arg(i + 1));
        meter->setGeometry(meters[i].left, 52, 75, 157);
        meter->setBarColor(meters[i].bar);
        meter->setToolTip(QString::fromLatin1(meters[i].hint));
        meter->setAccessibleName(QString::fromLatin1(meters[i].name));
        m_meters[i] = meter;
    }
}

void TForm2::buildDetailsPage(QWidget* page) {
    makePicture(page, "Image6", QStringLiteral("spirals"), {0, -2, 353, 221}, true);
    const QString note = QStringLiteral("Note the first day of your projection.");
    makeLabel(page, "Label50", note, {36, 6, 269, 107}, timesFont(37), colour::black, {}, LabelSize::Fixed);
    makeLabel(page, "Label51", note, {38, 4, 269, 107}, timesFont(37), colour::white, {}, LabelSize::Fixed);
    m_maskEdit2 = makeDateEdit(page, "MaskEdit2", {128, 134, 91, 32}, 21,
                               QStringLiteral("Note here the begining of your curve..."));
    TBitBtn* showMe =
        makeBitBtn(page, "BitBtn8", QStringLiteral("Show Me"), {110, 186, 129, 25},
                   QStringLiteral("glyphshowme"), QStringLiteral("Click here to see your next power..."));
    setTabOrder(m_maskEdit2, showMe);
    connect(showMe, &TBitBtn::clicked, this, HandlerGuard::wrap([this] { BitBtn8Click(); }));
}

void TForm2::buildSetupPage(QWidget* page) {
    makePicture(page, "Image2", QStringLiteral("fractal"), {-14, -20, 355, 239}, true);
    const QString nameNote = QStringLiteral("Note here your first name ");
    const QString dateNote = QStringLiteral("and there your birthdate... ");
    makeLabel(page, "Label4", nameNote, {28, 4, 285, 31}, timesFont(27), colour::black)
        ->setAlignment(Qt::AlignHCenter);
    makeLabel(page, "Label53", nameNote, {30, 6, 285, 31}, timesFont(27), colour::white)
        ->setAlignment(Qt::AlignHCenter);
    makeLabel(page, "Label5", dateNote, {38, 96, 292, 31}, timesFont(27), colour::black);
    makeLabel(page, "Label52", dateNote, {40, 98, 292, 31}, timesFont(27), colour::white);
    m_bitBtn1 = makeBitBtn(page, "BitBtn1", QStringLiteral("OK"), {112, 182, 129, 29},
                           QStringLiteral("glyphok"), QStringLiteral("Click here if all is OK"));
    m_bitBtn1->setSpacing(30);
    connect(m_bitBtn1, &TBitBtn::clicked, this, HandlerGuard::wrap([this] { BitBtn1Click(); }));
    m_edit1 = makeEdit(page, "Edit1", QString(), {164, 44, 167, 40}, 27,
                       QStringLiteral("Note here your first name..."));
    m_maskEdit1 =
        makeDateEdit(page, "MaskEdit1", {82, 134, 117, 40}, 27, QStringLiteral("Note here your birthday.."));
    m_edit1->installEventFilter(this);
    setTabOrder(m_bitBtn1, m_edit1);
    setTabOrder(m_edit1, m_maskEdit1);
}

void TForm2::buildTextPage(QWidget* page) {
    m_memo2 = new QTextEdit(page);
    m_memo2->setObjectName(QStringLiteral("Memo2"));
    m_memo2->setGeometry(4, 2, 331, 213);
    m_memo2->setAcceptRichText(false);
    m_memo2->setFont(timesFont(16));
    m_memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo2->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette palette = m_memo2->palette();
    palette.setColor(QPalette::Base, colour::white);
    palette.setColor(QPalette::Text, colour::green);
    m_memo2->setPalette(palette);
    QFile text(QStringLiteral(":/text/biorhythm.txt"));
    if (text.open(QIODevice::ReadOnly)) {
        QString content = QString::fromUtf8(text.readAll());
        if (content.endsWith(u'\n'))
            content.chop(1);
        m_memo2->setPlainText(content);
    }
    QTextCursor all(m_memo2->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    m_memo2->moveCursor(QTextCursor::Start);
}

void TForm2::buildStopPage(QWidget* page) {
    makePicture(page, "Image7", QStringLiteral("wood"), {0, 0, 343, 219}, true);
    makeLabel(page, "Label54", QStringLiteral("Zentrel..."), {165, 120, 147, 42}, timesFont(37),
              colour::black);
    makeLabel(page, "Label6", QStringLiteral("Click on the  button"), {68, 26, 224, 33}, timesFont(29),
              colour::aqua);
    makeLabel(page, "Label7", QStringLiteral("if you wanna stop"), {50, 68, 198, 33}, timesFont(29),
              colour::yellow);
    makeLabel(page, "Label8", QStringLiteral("Zentrel..."), {163, 118, 147, 42}, timesFont(37), colour::lime);
    TBitBtn* close =
        makeBitBtn(page, "BitBtn2", QStringLiteral("&Close"), {42, 176, 93, 31}, QStringLiteral("glyphclose"),
                   QStringLiteral("Click here to remove Zentrel from memory..."));
    close->setSpacing(20);
    connect(close, &TBitBtn::clicked, this, HandlerGuard::wrap([this] { BitBtn2Click(); }));
}

void TForm2::buildHelpPage(QWidget* page) {
    makeLabel(page, "Label10", QStringLiteral("The Zentrel icons means : "), {60, 0, 206, 21}, timesFont(19),
              colour::black);
    makePicture(page, "Image3", QStringLiteral("emblemheart"), {44, 21, 41, 41}, false);
    makePicture(page, "Image4", QStringLiteral("emblembulb"), {146, 21, 41, 41}, false);
    makePicture(page, "Image5", QStringLiteral("emblemtree"), {242, 21, 41, 41}, false);
    makeLabel(page, "Label11", QStringLiteral("Emotion"), {40, 56, 50, 19}, timesFont(16), colour::red);
    makeLabel(page, "Label12", QStringLiteral("Intellect"), {142, 56, 47, 19}, timesFont(16), colour::yellow);
    makeLabel(page, "Label13", QStringLiteral("Physical"), {238, 56, 49, 19}, timesFont(16), colour::lime);
    struct Line {
        const char* name;
        QRect geometry;
        const char* text;
    };
    const Line lines[] = {
        {"Label14", {8, 76, 323, 17}, "How more tray icon is filled, how bigger is your power."},
        {"Label15", {16, 92, 308, 17}, "Clicking on one of the tray icons show this windows."},
        {"Label16", {8, 108, 322, 17}, "If you let your cursor on the tray icon, a hint will come."},
        {"Label17", {50, 124, 236, 17}, "Put your name and birthdate with Setup."},
        {"Label18", {6, 140, 329, 17}, "Release Zentrel with the Exit button in the Stop pannel."},
        {"Label19", {10, 158, 323, 17}, "Click on the green button if you want hide this window."},
    };
    for (const Line& line : lines)
        makeLabel(page, line.name, QString::fromLatin1(line.text), line.geometry, timesFont(15),
                  colour::black);
    TBitBtn* about =
        makeBitBtn(page, "BitBtn3", QStringLiteral("About Zentrel"), {106, 178, 127, 39},
                   QStringLiteral("glyphabout"), QStringLiteral("You want more info's, then click here..."));
    about->setFont(timesFont(12));
    connect(about, &TBitBtn::clicked, this, HandlerGuard::wrap([this] { BitBtn3Click(); }));
}

QWidget* TForm2::addPage(const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    m_notebook->addTab(page, caption);
    return page;
}

void TForm2::setActivePage(const QString& caption) {
    if (!m_built) {
        m_pending.page = caption;
        return;
    }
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
    if (!m_placed) {
        m_placed = true;
        // The client area is centred; the frame, whatever the desktop makes it, goes round it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(QRect(screen->geometry().center() - QPoint(width() / 2, height() / 2), size()));
    }
    show();
    raise();
    activateWindow();
}

void TForm2::UpdatePowerPage() {
    const Reading& reading = m_session.reading;
    const std::array<int, 3> levels{reading.EmotionalPercent, reading.IntellectualPercent,
                                    reading.PhysicalPercent};
    const std::string today =
        DateRules::FormatDate(m_session.rules.Today(), m_session.rules.shortDatePattern());
    const QString greeting = QStringLiteral("Hello ") + FirstName() +
                             QStringLiteral(", this is for today, ") + QString::fromStdString(today) + u'.';
    if (!m_built) {
        m_pending.meters = levels;
        m_pending.greeting = greeting;
        return;
    }
    for (std::size_t i = 0; i < 3; ++i)
        m_meters[i]->setCompleted(levels[i]);
    m_label9->setText(greeting);
}

void TForm2::SetTodayAsProjectionStart() {
    const std::string pattern = m_session.rules.DetectDateFormat();
    const QString today = QString::fromStdString(DateRules::FormatDate(m_session.rules.Today(), pattern));
    if (m_built)
        m_maskEdit2->setText(today);
    else
        m_pending.projectionStart = today;
}

QString TForm2::normalizedFirstName(const QString& name) {
    QString kept = SettingsFile::trimmed(name);
    for (QChar& c : kept) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    kept.truncate(15);
    if (!kept.isEmpty() && kept.front() >= u'a' && kept.front() <= u'z')
        kept[0] = QChar(kept.front().unicode() - (u'a' - u'A'));
    return kept;
}

void TForm2::NormalizeFirstName() {
    Edit1()->setText(normalizedFirstName(m_edit1->text()));
}

void TForm2::Edit1Exit() {
    NormalizeFirstName();
}

void TForm2::BitBtn1Click() {
    NormalizeFirstName();
    m_maskEdit1->setText(SettingsFile::trimmed(m_maskEdit1->Text()));
    // The birth date is converted before anything is written, so that a date that names no day never
    // replaces the last good settings.
    m_session.rules.ParseDate(m_maskEdit1->Text().toStdString(), YearRule::BirthDate);
    m_session.settings.WriteSettingsFile(m_edit1->text(), m_maskEdit1->Text());
    ComputeTodayCycles(m_session.reading, m_session.rules, m_maskEdit1->Text().toStdString());
    UpdatePowerPage();
    setActivePage(QStringLiteral("Your Power"));
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // Leaving Edit1 for another control of the window; a window that hides or loses the activation
    // leaves its fields alone.
    if (watched == m_edit1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason)
            HandlerGuard::run([this] { Edit1Exit(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // OK is the window's default button: Enter in the Setup page's fields presses it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_built &&
        activePage() == QStringLiteral("Setup")) {
        m_bitBtn1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm2::showChartLayout(bool chart) {
    for (const char* name : {"Label44", "Label31", "Label42", "Label43"})
        findChild<QLabel*>(QString::fromLatin1(name))->setVisible(chart);
    m_shadowButton1->setVisible(!chart);
    m_notebook->setVisible(!chart);
}

void TForm2::resetDayRows() {
    findChild<QLabel*>(QStringLiteral("Label20"))->setText(QStringLiteral("     "));
    findChild<QLabel*>(QStringLiteral("Label21"))->setText(QStringLiteral("            "));
}

void TForm2::BitBtn8Click() {
    ensureBuilt();
    hide();
    showChartLayout(true);
    move(4, 14);
    setFixedSize(630, 430);
    resetDayRows();
    m_chart->setChartDate(m_maskEdit2->Text().left(8));
    // A first day or a birth date that names no day fails here, while the window is still hidden.
    ComputeDayCycles(m_session.reading, m_session.rules, BirthDate().toStdString(),
                     m_chart->ChartDate().toStdString());
    show();
    repaint();
    m_chart->DrawChartGrid();
    m_chart->DrawMonthChart();
}

void TForm2::stepMonth(int days) {
    ensureBuilt();
    m_chart->erase();
    m_chart->stepChartDate(days);
    resetDayRows();
    repaint();
    m_chart->DrawChartGrid();
    m_chart->DrawMonthChart();
}

void TForm2::BitBtn6Click() {
    stepMonth(1);
}

void TForm2::BitBtn5Click() {
    stepMonth(-59);
}

void TForm2::BitBtn4Click() {
    ensureBuilt();
    hide();
    findChild<QLabel*>(QStringLiteral("Label44"))->hide();
    findChild<QLabel*>(QStringLiteral("Label31"))->hide();
    m_chart->erase();
    findChild<QLabel*>(QStringLiteral("Label42"))->hide();
    findChild<QLabel*>(QStringLiteral("Label43"))->hide();
    ComputeTodayCycles(m_session.reading, m_session.rules, BirthDate().toStdString());
    move(131, 95);
    setFixedSize(349, 285);
    m_shadowButton1->show();
    m_notebook->show();
    show();
}

void TForm2::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_chart && !m_chart->picture().isNull()) {
        QPainter p(this);
        p.drawImage(event->rect(), m_chart->picture(), event->rect());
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
    hide();
}

} // namespace zentrel
