#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QAction;

namespace zentrel {

// A flat menu of actions offered over D-Bus as com.canonical.dbusmenu, for tray hosts that show a menu
// of the item's own instead of asking the program to open a window. Each action is one entry, in order;
// a changed text or state reaches the host at once. Clicks are run after the call has been answered,
// so that a handler that ends the program or opens a modal box does not leave the host waiting.
class DBusMenuExporter : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kObjectPath = "/MenuBar";

    DBusMenuExporter(const QDBusConnection& connection, QList<QAction*> actions, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // The entry's properties as the host reads them: label, and enabled, visible or type where they differ
    // from the defaults.
    QVariantMap properties(int id) const;
    QList<int> ids() const;
    uint revision() const { return m_revision; }

    // Runs the action of an entry as a click from the host does; false for an unknown entry.
    bool click(int id);

    // The label text dbusmenu expects for a Qt action text: '_' marks the mnemonic, "__" is an underscore.
    static QString label(const QString& actionText);

  signals:
    void propertiesChanged(int id, const QVariantMap& properties);

  private:
    QAction* action(int id) const;

    QDBusConnection m_connection;
    QList<QPointer<QAction>> m_actions;
    uint m_revision = 1;
};

} // namespace zentrel
