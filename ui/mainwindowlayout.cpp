#include "ui/mainwindowlayout.h"

#include "ui/chartreading.h"
#include "ui/controls.h"
#include "widgets/acceleratorkeys.h"
#include "widgets/balloonhint.h"
#include "widgets/bitbtn.h"
#include "widgets/drawingonly.h"
#include "widgets/iconlibrary.h"
#include "widgets/maskedit.h"
#include "widgets/memo.h"
#include "widgets/neatometer.h"
#include "widgets/shadowbutton.h"

#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtEndian>

#include <cmath>

namespace zentrel::mainwindowlayout {

namespace {

// Font families for tableFont; the labels take timesFont instead.
const QString kArial = QStringLiteral("Arial");
const QString kSansSerif = QStringLiteral("MS Sans Serif");

// The parent owns the button, so callers keep only the pointer. No font is set here: a caller that
// wants a special one sets it on the result, as the chart area and the Help page do.
TBitBtn* makeBitBtn(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                    const QString& glyph, const QString& hint) {
    auto* button = new TBitBtn(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setGlyph(QPixmap::fromImage(IconLibrary::picture(glyph)));
    button->setToolTip(hint);
    // In a dialog, Enter can press an auto-default button while the focus is elsewhere; with this
    // off the button does not take that role by itself.
    button->setAutoDefault(false);
    return button;
}

// Both kinds of field: Arial at the table's height, black text on white whatever the desktop's colours,
// named for screen readers by the text that a sighted user reads beside it.
template <typename Edit>
Edit* placeEdit(Edit* edit, const char* name, const QRect& geometry, int pixelSize, const QString& hint,
                const QString& accessibleName) {
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setFont(tableFont(kArial, pixelSize));
    edit->setToolTip(hint);
    // The notes shown on the pages may end in a space, which a screen reader has no use for: "and
    // there your birthdate... " becomes "and there your birthdate...".
    edit->setAccessibleName(accessibleName.trimmed());
    // Starting from the field's own palette keeps its other roles, such as the selection colours.
    // setColor without a group covers the active, inactive and disabled states alike.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour::black);
    palette.setColor(QPalette::Base, colour::white);
    edit->setPalette(palette);
    return edit;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    int pixelSize, const QString& hint, const QString& accessibleName) {
    auto* edit = new QLineEdit(text, parent);
    refuseAcceleratorText(edit);
    return placeEdit(edit, name, geometry, pixelSize, hint, accessibleName);
}

// The projection date and the birth date share this one mask, so a change to it alters both
// fields.
TMaskEdit* makeDateEdit(QWidget* parent, const char* name, const QRect& geometry, int pixelSize,
                        const QString& hint, const QString& accessibleName) {
    return placeEdit(new TMaskEdit(QStringLiteral("!99/99/00;1;_"), parent), name, geometry, pixelSize, hint,
                     accessibleName);
}

// The pixels that a line of text in the face given lacks from the spacing its face's line gap gives. A
// TrueType face says its line gap in its hhea table; the memo's lines lie apart by ascent, descent and
// that gap, rounded up to whole pixels (19 pixels for Times New Roman 16). Qt up to 6.4 takes the gap as
// the face's leading and lays the lines out so; Qt 6.8 takes the height of such a face from the Windows
// metrics of its OS/2 table, which have no gap, and lays the lines a pixel closer. Read from the face,
// so that every Qt gets the same spacing without knowing which version changed it: on Qt 6.4 nothing is
// missing.
qreal missingLineGap(const QFont& font) {
    const QRawFont face = QRawFont::fromFont(font);
    const QByteArray hhea = face.fontTable("hhea");
    if (hhea.size() < 10 || face.unitsPerEm() <= 0)
        return 0;
    const qreal gap = qFromBigEndian<qint16>(hhea.constData() + 8) * face.pixelSize() / face.unitsPerEm();
    const QFontMetricsF metrics(font);
    const qreal height = metrics.ascent() + metrics.descent();
    return std::ceil(height + gap) - std::ceil(height + metrics.leading());
}

} // namespace

// Works in stages: labels from a table, a lookup of those labels by name, the reading and the
// buttons, and last a sweep over the window's children that records and hides them. The positions
// use the same coordinates in which MonthChart draws its grid and curves.
ChartArea buildChartArea(QWidget* window) {
    // One row makes one label. The name is also the key for the lookup further down, so a renamed
    // row needs the same change there.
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
    // The numbers of the scale follow MonthChart::levelY, with their tops 5 pixels above the grid
    // line: "90" at y 70 belongs to levelY(90) = 300 - 225 = 75. Only "0" breaks the step, at 289
    // instead of 295, so its 17 pixels end at 306, exactly where Label20 begins. Label20 and
    // Label21 start with the same blanks that MonthChart::clearDayRows puts back.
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
    for (const ChartLabel& row : labels) {
        // Fixed size, because the chart later puts much longer texts into some of these labels and
        // they must stay inside their columns and rows.
        QLabel* label = makeLabel(window, row.name, QString::fromLatin1(row.text), row.geometry,
                                  timesFont(row.size, false, row.underline), row.colour, colour::silver,
                                  LabelSize::Fixed);
        label->setAlignment(row.alignment);
    }
    // Searches direct children only, so a label of the same name inside a page cannot be picked
    // up. An unknown name gives null, and MonthChart writes to the day rows, weekdays, best and
    // worst labels directly, so the names asked for below must be in the table.
    const auto label = [window](const char* name) {
        return window->findChild<QLabel*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    ChartArea area;
    area.labels.firstRow = label("Label20");
    area.labels.secondRow = label("Label21");
    area.labels.weekdays = label("Label44");
    // Index 0 is emotional, 1 intellectual and 2 physical, as in MonthChart's levels. Best, worst
    // and headings must keep this order, or a day would be listed under the wrong heading;
    // Label28, Label22 and Label23 form the left column, for example.
    area.labels.best = {label("Label22"), label("Label24"), label("Label26")};
    area.labels.worst = {label("Label23"), label("Label25"), label("Label27")};
    area.chartOnly = {label("Label44"), label("Label31"), label("Label42"), label("Label43")};
    area.labels.headings = {label("Label28"), label("Label29"), label("Label30")};
    // Before the buttons, so that the Tab key reaches the chart first and then the buttons below it.
    area.labels.reading = new ChartReading(label("Label31")->text(), window);

    const QFont buttonFont = tableFont(kSansSerif, 11);
    struct ChartButton {
        const char* name;
        const char* caption;
        QRect geometry;
        const char* glyph;
        const char* hint;
        // Names the ChartArea field that receives the button, so that one loop can fill three
        // different fields without a branch.
        TBitBtn* ChartArea::*control;
    };
    const ChartButton buttons[] = {
        {"BitBtn5",
         "Prior Mounth",
         {66, 400, 141, 25},
         "glyphprior",
         "Click there to see your prior curve...",
         &ChartArea::BitBtn5},
        {"BitBtn4",
         "Close",
         {262, 400, 121, 25},
         "glyphok",
         "Click here to hide this window...",
         &ChartArea::BitBtn4},
        {"BitBtn6",
         "Next Mounth",
         {428, 400, 143, 25},
         "glyphnext",
         "Click here to see your next curve...",
         &ChartArea::BitBtn6},
    };
    for (const ChartButton& row : buttons) {
        TBitBtn* button = makeBitBtn(window, row.name, QString::fromLatin1(row.caption), row.geometry,
                                     QString::fromLatin1(row.glyph), QString::fromLatin1(row.hint));
        button->setFont(buttonFont);
        area.*row.control = button;
    }
    // children() can also hold objects that are not widgets, such as timers or layouts. The type
    // check leaves them out and makes the static_cast valid.
    for (QObject* child : window->children()) {
        if (child->isWidgetType())
            area.all.push_back(static_cast<QWidget*>(child));
    }
    // An explicit hide lasts: showing the window later does not bring these children up with it,
    // so the chart layout has to show them itself.
    for (QWidget* control : area.all)
        control->hide();
    return area;
}

QTabWidget* buildNotebook(QWidget* window) {
    auto* notebook = new QTabWidget(window);
    notebook->setObjectName(QStringLiteral("TabbedNotebook1"));
    notebook->setGeometry(0, 1, 349, 247);
    constexpr int kTabPixels = 12;
    notebook->tabBar()->setFont(tableFont(kSansSerif, kTabPixels));
    notebook->tabBar()->setUsesScrollButtons(false);
    // All six tabs fit in one row of the 349-pixel window only with narrow tabs. The size is given in the
    // sheet as well: from Qt 6.8 on, a sheet's rule puts the parent's size on the widget it styles
    // (here the window's 11 pixels), and the tabs would be narrower than the places the user knows.
    notebook->setStyleSheet(
        QStringLiteral("QTabBar { font-size: %1px; } QTabBar::tab { padding: 3px 4px; }").arg(kTabPixels));
    notebook->tabBar()->setExpanding(false);
    notebook->setToolTip(QStringLiteral("Click on one of the tab to choose a other menu..."));
    notebook->setProperty(TBalloonHint::noBalloonProperty, true);
    notebook->tabBar()->setProperty(TBalloonHint::noBalloonProperty, true);
    return notebook;
}

QWidget* addPage(QTabWidget* notebook, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    // A page and the controls on it without a face of their own (the Show Me, OK and Close buttons) take
    // the window's, as every control does. Given here: a page added under the notebook's style sheet
    // keeps the application's default face, the desktop's "Sans Serif", which differs between systems.
    page->setFont(notebook->font());
    // A page is the window's silver, as on the original platform, not the style's lighter tab pane.
    QPalette silver = page->palette();
    silver.setColor(QPalette::Window, colour::silver);
    page->setPalette(silver);
    page->setAutoFillBackground(true);
    notebook->addTab(page, caption);
    return page;
}

// The picture comes first so that the labels and meters lie over it; the same holds for the other
// pages with a picture.
PowerPage buildPowerPage(QWidget* page) {
    PowerPage controls;
    makePicture(page, "Image1", QStringLiteral("clouds"), {-8, -2, 357, 233}, true);
    // Starts empty, since the greeting is put in later through the returned pointer.
    controls.Label9 = makeLabel(page, "Label9", QString(), {2, 6, 339, 19}, timesFont(17, true),
                                colour::white, colour::blue, LabelSize::Fixed);
    controls.Label9->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The greeting and the meters are Tab stops, so that a screen reader reads them in their order; none
    // of them draws a focus mark.
    controls.Label9->setFocusPolicy(Qt::TabFocus);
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
    // The position in this table sets both the index in controls.meters and the order in which Tab
    // reaches the meters.
    const Meter meters[3] = {
        {28, colour::red, "Emotional", "Here you see your percent of Emotional Power..."},
        {134, colour::yellow, "Intellectual", "There you see your percent of Intellectual Power..."},
        {238, colour::lime, "Physical", "Here you see your percent of Physical Power..."},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        auto* meter = new TNeatoMeter(page);
        // Object names count from 1 while the array counts from 0: i = 0 makes NeatoMeter1 at x 28
        // and stores it in meters[0].
        meter->setObjectName(QStringLiteral("NeatoMeter%1").arg(i + 1));
        meter->setGeometry(meters[i].left, 52, 75, 157);
        meter->setBarColor(meters[i].bar);
        meter->setToolTip(QString::fromLatin1(meters[i].hint));
        meter->setAccessibleName(QString::fromLatin1(meters[i].name));
        meter->setFocusPolicy(Qt::TabFocus);
        controls.meters[i] = meter;
    }
    return controls;
}

DetailsPage buildDetailsPage(QWidget* page) {
    DetailsPage controls;
    makePicture(page, "Image6", QStringLiteral("spirals"), {0, -2, 353, 221}, true);
    const QString note = QStringLiteral("Note the first day of your projection.");
    // Each caption's shadow is a label of its own under it, drawn and never read.
    markAsDrawingOnly(makeLabel(page, "Label50", note, {36, 6, 269, 107}, timesFont(37), colour::black, {},
                                LabelSize::Fixed));
    makeLabel(page, "Label51", note, {38, 4, 269, 107}, timesFont(37), colour::white, {}, LabelSize::Fixed);
    controls.MaskEdit2 = makeDateEdit(page, "MaskEdit2", {128, 134, 91, 32}, 21,
                                      QStringLiteral("Note here the begining of your curve..."), note);
    controls.BitBtn8 =
        makeBitBtn(page, "BitBtn8", QStringLiteral("Show Me"), {110, 186, 129, 25},
                   QStringLiteral("glyphshowme"), QStringLiteral("Click here to see your next power..."));
    QWidget::setTabOrder(controls.MaskEdit2, controls.BitBtn8);
    return controls;
}

SetupPage buildSetupPage(QWidget* page) {
    SetupPage controls;
    makePicture(page, "Image2", QStringLiteral("fractal"), {-14, -20, 355, 239}, true);
    const QString nameNote = QStringLiteral("Note here your first name ");
    const QString dateNote = QStringLiteral("and there your birthdate... ");
    QLabel* nameShadow = makeLabel(page, "Label4", nameNote, {28, 4, 285, 31}, timesFont(27), colour::black);
    nameShadow->setAlignment(Qt::AlignHCenter);
    markAsDrawingOnly(nameShadow);
    makeLabel(page, "Label53", nameNote, {30, 6, 285, 31}, timesFont(27), colour::white)
        ->setAlignment(Qt::AlignHCenter);
    markAsDrawingOnly(makeLabel(page, "Label5", dateNote, {38, 96, 292, 31}, timesFont(27), colour::black));
    makeLabel(page, "Label52", dateNote, {40, 98, 292, 31}, timesFont(27), colour::white);
    controls.BitBtn1 = makeBitBtn(page, "BitBtn1", QStringLiteral("OK"), {112, 182, 129, 29},
                                  QStringLiteral("glyphok"), QStringLiteral("Click here if all is OK"));
    controls.BitBtn1->setSpacing(30);
    controls.Edit1 = makeEdit(page, "Edit1", QString(), {164, 44, 167, 40}, 27,
                              QStringLiteral("Note here your first name..."), nameNote);
    controls.MaskEdit1 = makeDateEdit(page, "MaskEdit1", {82, 134, 117, 40}, 27,
                                      QStringLiteral("Note here your birthday.."), dateNote);
    QWidget::setTabOrder(controls.BitBtn1, controls.Edit1);
    QWidget::setTabOrder(controls.Edit1, controls.MaskEdit1);
    return controls;
}

QTextEdit* buildTextPage(QWidget* page) {
    auto* memo = new TMemo(page);
    memo->setObjectName(QStringLiteral("Memo2"));
    memo->setAccessibleName(page->objectName());
    memo->setGeometry(4, 2, 331, 213);
    memo->setAcceptRichText(false);
    // Tab moves on to the next control, as in the other pages; the text stays editable.
    memo->setTabChangesFocus(true);
    refuseAcceleratorText(memo);
    memo->setFont(timesFont(16));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, colour::white);
    palette.setColor(QPalette::Text, colour::green);
    memo->setPalette(palette);
    QFile text(QStringLiteral(":/text/biorhythm.txt"));
    if (text.open(QIODevice::ReadOnly)) {
        QString content = QString::fromUtf8(text.readAll());
        if (content.endsWith(u'\n'))
            content.chop(1);
        memo->setPlainText(content);
    }
    QTextCursor all(memo->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    if (const qreal distance = missingLineGap(memo->font()); distance > 0)
        centred.setLineHeight(distance, QTextBlockFormat::LineDistanceHeight);
    all.mergeBlockFormat(centred);
    memo->moveCursor(QTextCursor::Start);
    return memo;
}

TBitBtn* buildStopPage(QWidget* page) {
    makePicture(page, "Image7", QStringLiteral("wood"), {0, 0, 343, 219}, true);
    markAsDrawingOnly(makeLabel(page, "Label54", QStringLiteral("Zentrel..."), {165, 120, 147, 42},
                                timesFont(37), colour::black));
    makeLabel(page, "Label6", QStringLiteral("Click on the  button"), {68, 26, 224, 33}, timesFont(29),
              colour::aqua);
    makeLabel(page, "Label7", QStringLiteral("if you wanna stop"), {50, 68, 198, 33}, timesFont(29),
              colour::yellow);
    makeLabel(page, "Label8", QStringLiteral("Zentrel..."), {163, 118, 147, 42}, timesFont(37), colour::lime);
    TBitBtn* close =
        makeBitBtn(page, "BitBtn2", QStringLiteral("&Close"), {42, 176, 93, 31}, QStringLiteral("glyphclose"),
                   QStringLiteral("Click here to remove Zentrel from memory..."));
    close->setSpacing(20);
    return close;
}

TBitBtn* buildHelpPage(QWidget* page) {
    makeLabel(page, "Label10", QStringLiteral("The Zentrel icons means : "), {60, 0, 206, 21}, timesFont(19),
              colour::black);
    // Each picture above its cycle's name is named after the cycle, so that a screen reader reading the
    // page says what the pictures stand for.
    makePicture(page, "Image3", QStringLiteral("emblemheart"), {44, 21, 41, 41}, false)
        ->setAccessibleName(QStringLiteral("Heart, the emotional cycle"));
    makePicture(page, "Image4", QStringLiteral("emblembulb"), {146, 21, 41, 41}, false)
        ->setAccessibleName(QStringLiteral("Bulb, the intellectual cycle"));
    makePicture(page, "Image5", QStringLiteral("emblemtree"), {242, 21, 41, 41}, false)
        ->setAccessibleName(QStringLiteral("Tree, the physical cycle"));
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
    return about;
}

// Sits below the notebook, from y 252 to 281, and is a child of the window rather than of a page,
// so it stays in view whichever tab is chosen.
TShadowButton* buildHideButton(QWidget* window) {
    auto* button = new TShadowButton(QStringLiteral("CLICK HERE TO HIDE THIS WINDOW"), window);
    button->setObjectName(QStringLiteral("ShadowButton1"));
    button->setGeometry(8, 252, 335, 29);
    button->setFaceColor(colour::green);
    button->setFont(timesFont(12));
    // Read after the face colour is set, so that whatever the palette holds by then is kept and
    // only the caption turns white.
    QPalette white = button->palette();
    white.setColor(QPalette::ButtonText, colour::white);
    button->setPalette(white);
    button->setToolTip(
        QStringLiteral("Click here if you want to hide this window and only see the tray icons..."));
    return button;
}

} // namespace zentrel::mainwindowlayout
