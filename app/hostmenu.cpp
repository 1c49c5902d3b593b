/*
 * Fills a menu whose first entry runs the callback it is given and whose others run the tray
 * popup's button handlers.
 */
#include "app/hostmenu.h"

#include "app/traypopup.h"
#include "widgets/handlerguard.h"

#include <QAction>

namespace zentrel {

HostMenu::HostMenu(ControllerWindows& windows, const HandlerGuard& guard,
                   std::function<void()> showMainWindow) {
    setObjectName(QStringLiteral("hostMenu"));
    auto add = [this, &guard](const QString& caption, auto handler) {
        connect(addAction(caption), &QAction::triggered, this, guard.wrap(handler));
    };
    add(QStringLiteral("Your Power"), std::move(showMainWindow));
    addSeparator();
    // The popup is looked up when the entry is chosen, as it may not exist while the menu is
    // built; windows must outlive the menu.
    add(QStringLiteral("O.K."), [&windows] { windows.trayPopup().Button1Click(); });
    add(QStringLiteral("About Zentrel"), [&windows] { windows.trayPopup().Button2Click(); });
    add(QStringLiteral("Close"), [&windows] { windows.trayPopup().Button3Click(); });
}

} // namespace zentrel
