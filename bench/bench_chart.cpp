// The cost of "Show Me" (layout switch, synchronous repaint, grid and 30 days of curves) against a plain
// synchronous repaint of the same window in its chart layout, interleaved in one run.
#include "model/clock.h"
#include "platform/maskedit.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zentrel;

namespace {

class NoTray final : public TrayControl {
  public:
    void switchTrayIconsOff() override {}
    void showAbout() override {}
};

double median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[values.size() / 2]);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SystemClock clock;
    DateRules rules(clock, "dd/MM/yyyy");
    Reading reading;
    SettingsFile settings;
    Session session{rules, reading, settings};
    NoTray tray;
    TForm2 form(session, tray);
    form.setBirthDate(QStringLiteral("24/12/65"));
    form.MaskEdit2()->setText(QStringLiteral("05/03/97"));
    form.showWindow();
    form.BitBtn8Click();
    QApplication::processEvents();

    constexpr int kRounds = 201;
    std::vector<qint64> showMe;
    std::vector<qint64> repaint;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        form.BitBtn4Click();
        QApplication::processEvents();
        timer.start();
        form.BitBtn8Click();
        showMe.push_back(timer.nsecsElapsed());
        QApplication::processEvents();
        timer.start();
        form.repaint();
        repaint.push_back(timer.nsecsElapsed());
    }
    const double showMeUs = median(showMe) / 1000;
    const double repaintUs = median(repaint) / 1000;
    std::printf("Show Me:            %8.0f us\n", showMeUs);
    std::printf("plain repaint:      %8.0f us\n", repaintUs);
    std::printf("ratio Show Me/repaint: %5.2f (target <= 2.00)\n", showMeUs / repaintUs);
    return 0;
}
