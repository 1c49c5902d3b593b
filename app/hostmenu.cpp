#include "app/hostmenu.h"

#include "app/traypopup.h"
#include "platform/handlerguard.h"

#include <QAction>

namespace zentrel {

HostMenu::HostMenu(ControllerWindows& windows, const HandlerGuard& guard) {
    setObjectName(QStringLiteral("hostMenu"));
    auto add = [this, &guard](const QString& caption, auto handler) {
        connect(addAction(caption), &QAction::triggered, this, guard.wrap(handler));
    };
    add(QStringLiteral("O.K."), [&windows] { windows.trayPopup().Button1Click(); });
    add(QStringLiteral("About Zentrel"), [&windows] { windows.trayPopup().Button2Click(); });
    add(QStringLiteral("Close"), [&windows] { windows.trayPopup().Button3Click(); });
}

bool HostMenu::hostShowsOnlyMenus() {
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    return desktop.contains("GNOME") || desktop.contains("UNITY");
}

} // namespace zentrel
