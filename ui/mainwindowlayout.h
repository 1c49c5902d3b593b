#pragma once

#include "ui/monthchart.h"

#include <QString>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace zentrel {

class TBitBtn;
class TMaskEdit;
class TNeatoMeter;
class TShadowButton;

// The main window's controls where its tables place them, one function a part of the window. Each builds
// its controls into the widget it is given, in the order that puts later controls over earlier ones, and
// hands back those the window works with afterwards; the rest are only seen.
namespace mainwindowlayout {

// The chart area lies under the notebook in the normal layout and is seen alone in the chart layout.
// It is built hidden, as the normal layout has it.
struct ChartArea {
    // Every control of the chart area. Outside the chart layout they lie outside the client area or
    // under the notebook, and hidden they take no focus and are not shown to screen readers.
    std::vector<QWidget*> all;
    MonthChart::Labels labels;
    // Label44, Label31, Label42 and Label43: seen in the chart layout only.
    std::array<QLabel*, 4> chartOnly{};
    TBitBtn* BitBtn5 = nullptr;
    TBitBtn* BitBtn4 = nullptr;
    TBitBtn* BitBtn6 = nullptr;
};

struct PowerPage {
    QLabel* Label9 = nullptr;
    std::array<TNeatoMeter*, 3> meters{};
};

struct DetailsPage {
    TMaskEdit* MaskEdit2 = nullptr;
    TBitBtn* BitBtn8 = nullptr;
};

struct SetupPage {
    TBitBtn* BitBtn1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    TMaskEdit* MaskEdit1 = nullptr;
};

ChartArea buildChartArea(QWidget* window);
// The notebook without pages; addPage gives it one, named after its caption.
QTabWidget* buildNotebook(QWidget* window);
QWidget* addPage(QTabWidget* notebook, const QString& caption);
PowerPage buildPowerPage(QWidget* page);
DetailsPage buildDetailsPage(QWidget* page);
SetupPage buildSetupPage(QWidget* page);
QTextEdit* buildTextPage(QWidget* page);
// The Stop page's Close button, BitBtn2.
TBitBtn* buildStopPage(QWidget* page);
// The Help page's About button, BitBtn3.
TBitBtn* buildHelpPage(QWidget* page);
TShadowButton* buildHideButton(QWidget* window);

} // namespace mainwindowlayout

} // namespace zentrel
