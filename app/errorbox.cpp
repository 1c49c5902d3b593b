#include "app/errorbox.h"

#include "desktop/windowhints.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace zentrel {

void showErrorBox(const QString& caption, const QString& message) {
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Modal to the window it covers only, so that the tray icons still answer clicks while it is open.
    box.setWindowModality(Qt::WindowModal);
    keepOffTaskbar(&box);
    // A box as wide as its message alone is narrower than its caption beside a frame's icon and three
    // buttons, and window managers cut the caption short.
    QFont title = box.font();
    title.setBold(true);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(QFontMetrics(title).horizontalAdvance(caption) + 4 * 24, 0),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

} // namespace zentrel
