#pragma once

#include "tray/replybudget.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QAction;

namespace zentrel {

// A flat menu of actions offered over D-Bus as com.canonical.dbusmenu, for tray hosts that show a menu
// of the item's own instead of asking the program to open a window. Each action is one entry, in order;
// a changed text or state reaches the host at once. An action that is hidden, or that has no text and is
// no separator, is left out of the menu until it has one: hosts would show it as an empty line. Clicks
// are run after the call has been answered, so that a handler that ends the program or opens a modal box
// does not leave the host waiting.
class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    static constexpr const char* kObjectPath = "/MenuBar";
    // The entry that holds the others.
    static constexpr int kRootId = 0;

    DBusMenuExporter(const QDBusConnection& connection, QList<QAction*> actions, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // The entry's properties as the host reads them: label, and enabled or type where they differ from
    // the defaults; the root's children-display. Nothing for an entry that is left out.
    QVariantMap properties(int id) const;
    // One property of an entry, the protocol's default where the entry sets none; invalid for an entry
    // or a property that does not exist.
    QVariant property(int id, const QString& name) const;
    bool contains(int id) const;
    // The entries below the root that are shown, in order; an entry keeps its id while it is left out.
    QList<int> ids() const;
    uint revision() const { return m_revision; }

    // Runs the action of an entry as a click from the host does, once the event loop runs again, even
    // if the menu is gone by then; clicks on the same entry until then are that one click. False for an
    // unknown entry.
    bool click(int id);

    ReplyBudget& budget() { return m_budget; }

    // The label text dbusmenu expects for a Qt action text: '_' marks the mnemonic, "__" is an underscore.
    static QString label(const QString& actionText);

  signals:
    void propertiesChanged(int id, const QVariantMap& properties);
    // An entry has come into the menu or left it.
    void layoutChanged();

  private:
    static bool isShown(const QAction& entry);
    // The action of an entry that is shown.
    QAction* action(int id) const;

    QDBusConnection m_connection;
    ReplyBudget m_budget{*this};
    QList<QPointer<QAction>> m_actions;
    QList<bool> m_clickPending;
    QList<bool> m_shown;
    uint m_revision = 1;
};

} // namespace zentrel
