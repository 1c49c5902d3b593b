/*
 * Turns a named way of editing into the events a line edit gets when a user works that way. The
 * events are delivered to the field at once, not queued, so the edit is done when the call
 * returns. A failed check ends just the function it stands in, so the calling test runs on.
 */
#include "editpaths.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

void triggerMenuEntry(QLineEdit* edit, const QString& entry) {
    const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    const QList<QMenu*> menus = edit->findChildren<QMenu*>();
    QMenu* menu = nullptr;
    // A menu closed earlier may still be a child awaiting deletion, so the visible one is taken.
    for (QMenu* m : menus) {
        if (m->isVisible())
            menu = m;
    }
    QVERIFY2(menu, "the field shows no context menu");
    QAction* found = nullptr;
    for (QAction* action : menu->actions()) {
        // The text may carry the shortcut behind a tab: "&Paste\tCtrl+V" matches the entry
        // "&Paste".
        if (action->text().section(u'\t', 0, 0) == entry)
            found = action;
    }
    QVERIFY2(found, qPrintable(QStringLiteral("no menu entry %1").arg(entry)));
    QVERIFY2(found->isEnabled(), qPrintable(QStringLiteral("menu entry %1 is disabled").arg(entry)));
    found->trigger();
    menu->close();
}

} // namespace

void editByPath(QLineEdit* edit, const QString& path, const QString& text) {
    if (path == QLatin1String("keys")) {
        QTest::keyClicks(edit, text);
    } else if (path == QLatin1String("Ctrl+V")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (path == QLatin1String("Shift+Insert")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (path.startsWith(QLatin1String("menu "))) {
        // An empty text leaves the clipboard as it is, for entries that paste what is already
        // there or do not paste.
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        // Drops the 5 characters of "menu ".
        triggerMenuEntry(edit, path.mid(5));
    } else if (path == QLatin1String("drop")) {
        QMimeData data;
        data.setText(text);
        // The drop goes to the widget that the drag entered.
        const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
    } else if (path == QLatin1String("input method")) {
        // The committed text arrives without key events, so key handling alone does not see it.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown edit path %1").arg(path)));
    }
}
