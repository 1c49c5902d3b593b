#include "app/chartpicture.h"

#include "app/program.h"
#include "ui/mainwindow.h"
#include "widgets/handlerguard.h"
#include "widgets/maskedit.h"

#include <QLineEdit>

namespace zentrel {

namespace {

// The chart has no tray to switch off and no About window to show.
class NoTray final : public TrayControl {
  public:
    void switchTrayIconsOff() override {}
    void showAbout() override {}
};

} // namespace

QImage chartPicture(Session& session, const QString& firstName, const QString& birthDate,
                    const QString& firstDay) {
    NoTray tray;
    // Show Me's errors come back to the caller; nothing else of the window reports one.
    const HandlerGuard guard(applicationTitle(), [](const QString&, const QString&) {});
    TForm2 window(session, tray, guard);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setFirstName(firstName);
    window.setBirthDate(birthDate);
    window.MaskEdit2()->setText(firstDay);
    window.BitBtn8Click();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace zentrel
