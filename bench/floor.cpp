// The floor: the program's visible work done in the plainest Qt. Three tray icons set once to today's
// levels with their tooltips, flashing where a level is extreme; a click opens a window with the six tabs
// and the first page's picture, texts and meters; "Show Me" on the second tab turns it into the month
// chart of 30 days; without a notification area the window opens at start.
#include "floorchart.h"
#include "floorwindow.h"

#include <QApplication>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    QFile file(QStringLiteral("zentrel.ini"));
    const QList<QByteArray> fields = file.open(QIODevice::ReadOnly) ? file.read(30).trimmed().split(';')
                                                                    : QList<QByteArray>{"Floor", "01/01/01"};
    const QString name = QString::fromLatin1(fields.value(0));
    const QDate birth =
        QDate::fromString(QString::fromLatin1(fields.value(1)), QStringLiteral("dd/MM/yy")).addYears(100);
    const std::array<int, 3> levels = FloorChart::levels(birth, QDate::currentDate());

    // Built when first opened, as a program that lives in the tray would do.
    std::unique_ptr<FloorWindow> window;
    const auto open = [&] {
        if (!window)
            window = std::make_unique<FloorWindow>(name, birth, levels);
        window->open();
    };
    const char* const prefixes[3] = {"emotio", "intel", "physiq"};
    const char* const endings[3] = {"emotional", "intellectual", "physical"};
    std::array<std::unique_ptr<QSystemTrayIcon>, 3> icons;
    std::array<QIcon, 3> levelIcons;
    std::array<QIcon, 3> flashIcons;
    for (std::size_t i = 0; i < 3; ++i) {
        const int decile = (levels[i] + 5) / 10;
        levelIcons[i] = QIcon(
            QPixmap(QStringLiteral(":/icons/%1%2.png").arg(QString::fromLatin1(prefixes[i])).arg(decile)));
        if (decile >= 8 || decile <= 2)
            flashIcons[i] = QIcon(QPixmap(decile >= 8 ? QStringLiteral(":/icons/happy.png")
                                                      : QStringLiteral(":/icons/attenti.png")));
        icons[i] = std::make_unique<QSystemTrayIcon>(levelIcons[i]);
        icons[i]->setToolTip(QStringLiteral("Dear %1, you have %2 % of your %3 power")
                                 .arg(name)
                                 .arg(levels[i])
                                 .arg(QString::fromLatin1(endings[i])));
        QObject::connect(icons[i].get(), &QSystemTrayIcon::activated, &app,
                         [&open](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger)
                                 open();
                         });
        icons[i]->show();
    }
    QTimer flash;
    bool flashing = false;
    QObject::connect(&flash, &QTimer::timeout, &app, [&] {
        flashing = !flashing;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!flashIcons[i].isNull())
                icons[i]->setIcon(flashing ? flashIcons[i] : levelIcons[i]);
        }
    });
    if (std::any_of(flashIcons.begin(), flashIcons.end(), [](const QIcon& icon) { return !icon.isNull(); }))
        flash.start(1000);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        open();
    return QApplication::exec();
}
