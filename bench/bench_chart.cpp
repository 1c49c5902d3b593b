// "Show Me" and "Next Mounth" in the offscreen platform, each timed from the click to the painted
// result (the events that follow it processed until the window's backing store holds the chart),
// against the same steps of the floor window, interleaved in one run. Prints a table row for each.
#include "floorchart.h"
#include "floorwindow.h"
#include "model/clock.h"
#include "ui/mainwindow.h"
#include "widgets/handlerguard.h"
#include "widgets/maskedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace zentrel;

namespace {

class NoTray final : public TrayControl {
  public:
    void switchTrayIconsOff() override {}
    void showAbout() override {}
};

// Counts the window's paint passes.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& window) { window.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The offscreen platform says, at every show, what it cannot do; the figures are what this prints.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Whether what the window shows is what it would paint now.
bool painted(QWidget& window) {
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == fresh;
}

struct Timing {
    std::vector<qint64> ns;
    int paints = 0;
    int steps = 0;
    bool allPainted = true;

    void measure(QWidget& window, PaintCounter& counter, const std::function<void()>& action) {
        const int before = counter.paints;
        QElapsedTimer timer;
        timer.start();
        action();
        settle();
        ns.push_back(timer.nsecsElapsed());
        paints += counter.paints - before;
        ++steps;
        allPainted = allPainted && painted(window);
    }
    double medianMs() {
        std::sort(ns.begin(), ns.end());
        return static_cast<double>(ns[ns.size() / 2]) / 1e6;
    }
};

void row(const char* figure, Timing& program, Timing& floor, const char* target) {
    const double a = program.medianMs();
    const double b = floor.medianMs();
    std::printf("| %s | %.2f ms (%.1f paints) | %.2f ms (%.1f paints) | %.2f | %s |\n", figure, a,
                double(program.paints) / program.steps, b, double(floor.paints) / floor.steps, a / b, target);
    if (!program.allPainted || !floor.allPainted)
        std::printf("warning: a window did not show its final picture when the time was taken\n");
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    SystemClock clock;
    DateRules rules(clock, "dd/MM/yyyy");
    Reading reading;
    SettingsFile settings;
    Session session{rules, reading, settings};
    NoTray tray;
    // A benchmark that meets an error has measured nothing: say so and stop.
    const HandlerGuard guard(QStringLiteral("Zentrel  by Malvo"), [](const QString&, const QString& message) {
        std::fprintf(stderr, "bench_chart: %s\n", qPrintable(message));
        std::exit(1);
    });
    TForm2 form(session, tray, guard);
    form.setBirthDate(QStringLiteral("24/12/65"));
    form.SetTodayAsProjectionStart();
    form.setActivePage(QStringLiteral("Details"));
    form.showWindow();
    settle();
    PaintCounter formPaints(form);

    const QDate birth(1965, 12, 24);
    FloorWindow floor(QStringLiteral("Floor"), birth, FloorChart::levels(birth, QDate::currentDate()));
    floor.open();
    settle();
    PaintCounter floorPaints(floor);

    constexpr int kRounds = 61;
    constexpr int kSteps = 3;
    Timing showMe, floorShowMe, next, floorNext;
    for (int round = 0; round < kRounds; ++round) {
        showMe.measure(form, formPaints, [&] { form.BitBtn8Click(); });
        for (int step = 0; step < kSteps; ++step)
            next.measure(form, formPaints, [&] { form.BitBtn6Click(); });
        form.BitBtn4Click();
        settle();
        floorShowMe.measure(floor, floorPaints, [&] { floor.showMe(); });
        for (int step = 0; step < kSteps; ++step)
            floorNext.measure(floor, floorPaints, [&] { floor.nextMonth(); });
        floor.closeChart();
        settle();
    }
    row("Show Me offscreen, to the painted result", showMe, floorShowMe, "&le; 2");
    row("Next Mounth offscreen, to the painted result", next, floorNext, "&le; 1.3");
    return 0;
}
