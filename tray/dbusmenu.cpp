/*
 * Exports a flat list of QActions over D-Bus as a com.canonical.dbusmenu menu, so that a panel can
 * draw it and send clicks back. The exporter gives each action a fixed id and watches it for
 * changes. It raises either a property signal or a layout signal, which the adaptor passes on
 * under its D-Bus name. In the other direction the adaptor's slots ask the budget first where an
 * answer can grow, then read the exporter's current state. Clicks go back to the exporter, which
 * queues them on the action. The structures and their stream operators have to be registered with
 * Qt before the object is.
 */
#include "tray/dbusmenu.h"

#include "tray/propertiesadaptor.h"

#include <QAction>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMetaObject>

namespace zentrel {

// The structures of com.canonical.dbusmenu that Qt cannot marshal by itself.
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};

struct DBusMenuItemKeys {
    int id = 0;
    QStringList properties;
};

// The type contains a list of itself because the protocol describes a tree, but GetLayout fills
// only one level: the root and its entries.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

} // namespace zentrel

// These declarations have to stand at global scope, so the namespace is closed around them, and
// they have to come before the first qMetaTypeId or QVariant::fromValue that uses the types.
Q_DECLARE_METATYPE(zentrel::DBusMenuItem)
Q_DECLARE_METATYPE(zentrel::DBusMenuItemKeys)
Q_DECLARE_METATYPE(zentrel::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(zentrel::DBusMenuEvent)

namespace zentrel {

// The order of the fields written here is the D-Bus signature, (ia{sv}), so it must match both the
// protocol and the reading operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys) {
    argument.beginStructure();
    argument << keys.id << keys.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys) {
    argument.beginStructure();
    argument >> keys.id >> keys.properties;
    argument.endStructure();
    return argument;
}

// (ia{sv}av): the children are variants that each hold a layout item.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    // The element type is named explicitly so that an entry without children still goes out as an
    // empty array of variants, av, with a complete signature.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    // The target may have been used before, so old children are dropped rather than added to.
    item.children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Each variant wraps a structure that is not yet unpacked; the cast calls this same
        // operator again and so reads the tree to its full depth.
        item.children.append(qdbus_cast<DBusMenuLayoutItem>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

namespace {

constexpr int kRootId = DBusMenuExporter::kRootId;
// About what one entry takes in an answer: its id, a label and the framing.
constexpr qsizetype kEntryBytes = 128;
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// Can be called for every exporter: the static's initialiser runs once per process. The list of
// string lists is needed for the default of "shortcut".
void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<QList<QStringList>>();
        qDBusRegisterMetaType<DBusMenuItem>();
        qDBusRegisterMetaType<QList<DBusMenuItem>>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<QList<DBusMenuItemKeys>>();
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<QList<DBusMenuEvent>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// The value of each property the protocol defines where an entry does not set it.
QVariant defaultProperty(const QString& name) {
    static const QVariantMap defaults{
        {QStringLiteral("type"), QStringLiteral("standard")},
        {QStringLiteral("label"), QString()},
        {QStringLiteral("enabled"), true},
        {QStringLiteral("visible"), true},
        {QStringLiteral("icon-name"), QString()},
        {QStringLiteral("icon-data"), QByteArray()},
        {QStringLiteral("shortcut"), QVariant::fromValue(QList<QStringList>())},
        {QStringLiteral("toggle-type"), QString()},
        {QStringLiteral("toggle-state"), -1},
        {QStringLiteral("children-display"), QString()},
        {QStringLiteral("disposition"), QStringLiteral("normal")},
        {QStringLiteral("accessible-desc"), QString()},
    };
    // A name outside the table gives an invalid QVariant, and GetProperty relies on that to tell
    // an unknown property from one that is merely unset.
    return defaults.value(name);
}

// An empty list of names means every property, as the protocol has it. Names the entry does not
// set are left out and not filled in with defaults, so asking for "label" and "enabled" on an
// ordinary enabled entry returns only "label".
QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty())
        return properties;
    QVariantMap kept;
    for (const QString& name : names) {
        if (properties.contains(name))
            kept.insert(name, properties.value(name));
    }
    return kept;
}

} // namespace

// The D-Bus face of the exporter. It holds no menu data of its own: each slot reads the exporter
// at the moment of the call. The exporter is its parent, so m_menu stays valid while calls are
// served.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

  public:
    explicit DBusMenuAdaptor(DBusMenuExporter* menu)
        : QDBusAbstractAdaptor(menu), m_menu(menu), m_budget(menu->budget()) {
        // The exporter's signals differ from the D-Bus ones in name and arguments, so they are
        // translated by the connections below instead of being relayed by name.
        setAutoRelaySignals(false);
        connect(menu, &DBusMenuExporter::propertiesChanged, this,
                [this](int id, const QVariantMap& properties) {
                    emit ItemsPropertiesUpdated({DBusMenuItem{id, properties}}, {});
                });
        // The menu has one level, so a change of layout is reported for the root, and the host
        // reads the whole menu again.
        connect(menu, &DBusMenuExporter::layoutChanged, this,
                [this] { emit LayoutUpdated(m_menu->revision(), kRootId); });
    }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

  public slots:
    // Type names in full and without aliases: D-Bus finds the marshalling of an argument by its name.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   zentrel::DBusMenuLayoutItem& layout) {
        // Only the root has children, so any depth except 0 gives the same layout. The size is
        // estimated before anything is built: with five entries shown, 128 * (5 + 1) = 768 bytes,
        // the extra one being the parent itself.
        const QList<int> ids = parentId == kRootId && recursionDepth != 0 ? m_menu->ids() : QList<int>();
        if (!m_budget.mayAnswer(kEntryBytes * (ids.size() + 1)))
            return 0;
        // A parent that names no entry is refused, as GetProperty refuses it, rather than answered with
        // an empty entry that a host would take for a real one.
        if (!m_menu->contains(parentId)) {
            m_budget.refuse(kInvalidArgs, QStringLiteral("No menu entry has the id %1").arg(parentId));
            return 0;
        }
        layout.id = parentId;
        layout.properties = only(m_menu->properties(parentId), propertyNames);
        for (int id : ids)
            layout.children.append(DBusMenuLayoutItem{id, only(m_menu->properties(id), propertyNames), {}});
        // This is the same counter that LayoutUpdated carries, which lets a host match the layout
        // to the signal.
        return m_menu->revision();
    }

    // Each entry asked for is answered once, however often it is asked for, and ids that name no entry
    // cost no more than reading them: the answer is never larger than the menu.
    QList<zentrel::DBusMenuItem> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
        QList<int> wanted = ids.isEmpty() ? m_menu->ids() : QList<int>();
        if (!ids.isEmpty()) {
            const QList<int> known = m_menu->ids();
            // One flag for each id up to the highest one shown; last() is the highest because
            // ids() counts upwards. With 1, 2 and 4 shown there are five flags, and a request for
            // 4, 4, 9 and -1 yields just 4. The range test must come before the flag is read.
            QList<bool> asked(known.isEmpty() ? 1 : known.last() + 1, false);
            for (int id : ids) {
                if (id >= 0 && id < asked.size() && !asked[id] && m_menu->contains(id)) {
                    asked[id] = true;
                    wanted.append(id);
                }
            }
        }
        if (!m_budget.mayAnswer(kEntryBytes * wanted.size()))
            return {};
        QList<DBusMenuItem> items;
        items.reserve(wanted.size());
        for (int id : wanted)
            items.append(DBusMenuItem{id, only(m_menu->properties(id), propertyNames)});
        return items;
    }

    QDBusVariant GetProperty(int id, const QString& name) {
        if (!m_budget.mayAnswer(kEntryBytes))
            return {};
        if (!m_menu->contains(id)) {
            m_budget.refuse(kInvalidArgs, QStringLiteral("No menu entry has the id %1").arg(id));
            return {};
        }
        // Unset properties come back with their protocol default, so "enabled" on an ordinary
        // entry answers true. As the id was checked above, an invalid value can only mean an
        // unknown name.
        const QVariant value = m_menu->property(id, name);
        if (!value.isValid()) {
            m_budget.refuse(kInvalidArgs, QStringLiteral("No menu entry has a property \"%1\"").arg(name));
            return {};
        }
        return QDBusVariant(value);
    }

    // Only "clicked" has an effect; other events are accepted and ignored. The result of mayAnswer
    // is not consulted, so the click goes through either way, and an id that names no entry does
    // nothing.
    void Event(int id, const QString& eventId, const QDBusVariant&, uint) {
        m_budget.mayAnswer();
        if (eventId == QLatin1String("clicked"))
            m_menu->click(id);
    }

    // Carries out the known clicks and returns the ids that named no entry, one for each such
    // event. The clicks come before the budget is asked, so a refusal costs the caller the list
    // but not the clicks. An id counts as four bytes: three unknown ones make 12.
    QList<int> EventGroup(const QList<zentrel::DBusMenuEvent>& events) {
        QList<int> unknown;
        for (const DBusMenuEvent& event : events) {
            if (!m_menu->contains(event.id))
                unknown.append(event.id);
            else if (event.eventId == QLatin1String("clicked"))
                m_menu->click(event.id);
        }
        if (!m_budget.mayAnswer(qsizetype(unknown.size()) * 4))
            return {};
        return unknown;
    }

    // False tells the host that it need not fetch the menu again before showing it; changes are
    // announced by signals as they happen.
    bool AboutToShow(int) {
        m_budget.mayAnswer();
        return false;
    }

    QList<int> AboutToShowGroup(const QList<int>&, QList<int>& idErrors) {
        m_budget.mayAnswer();
        idErrors.clear();
        return {};
    }

  signals:
    void ItemsPropertiesUpdated(const QList<zentrel::DBusMenuItem>& updatedProps,
                                const QList<zentrel::DBusMenuItemKeys>& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

  private:
    DBusMenuExporter* m_menu;
    ReplyBudget& m_budget;
};

DBusMenuExporter::DBusMenuExporter(const QDBusConnection& connection, QList<QAction*> actions,
                                   QObject* parent)
    : QObject(parent), m_connection(connection) {
    registerTypes();
    for (QAction* entry : actions) {
        m_actions.append(entry);
        m_clickPending.append(false);
        m_shown.append(isShown(*entry));
        // The id is the position plus one, so the first action is 1. Later code looks up
        // m_actions, m_shown and m_clickPending at id - 1, so the three lists must stay equally
        // long and in the same order.
        const int id = static_cast<int>(m_actions.size());
        connect(entry, &QAction::changed, this, [this, id, entry] {
            // Raised before either signal goes out, so that LayoutUpdated carries the new number.
            // It also rises for a change to an entry that stays hidden, though no signal follows
            // then.
            ++m_revision;
            const bool shown = isShown(*entry);
            // Appearing or disappearing alters the list of entries and needs a new layout; a
            // change to an entry that stays shown needs only its properties.
            if (shown != m_shown[id - 1]) {
                m_shown[id - 1] = shown;
                emit layoutChanged();
            } else if (shown) {
                emit propertiesChanged(id, properties(id));
            }
        });
    }
    // The adaptors are created before the object is registered, because ExportAdaptors publishes
    // the ones attached to it.
    auto* adaptor = new DBusMenuAdaptor(this);
    new PropertiesAdaptor(this, *adaptor, m_budget);
    m_connection.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors);
}

DBusMenuExporter::~DBusMenuExporter() {
    m_connection.unregisterObject(QString::fromLatin1(kObjectPath));
}

// An entry without text would be a blank row, so it counts as hidden until it gets one; a
// separator needs no text.
bool DBusMenuExporter::isShown(const QAction& entry) {
    return entry.isVisible() && (entry.isSeparator() || !entry.text().isEmpty());
}

// The one place where an id becomes an action. Hidden entries are treated as missing but keep
// their number: with the second of three hidden, ids() gives 1 and 3, and 2 is refused until it is
// shown again.
QAction* DBusMenuExporter::action(int id) const {
    if (id < 1 || id > m_actions.size())
        return nullptr;
    QAction* entry = m_actions[id - 1].data();
    return entry && isShown(*entry) ? entry : nullptr;
}

QList<int> DBusMenuExporter::ids() const {
    QList<int> ids;
    for (int id = 1; id <= m_actions.size(); ++id) {
        if (action(id))
            ids.append(id);
    }
    return ids;
}

bool DBusMenuExporter::contains(int id) const {
    return id == kRootId || action(id);
}

// Gives an invalid value both for an unknown id and for an unknown name, so a caller that must
// tell them apart has to ask contains() first.
QVariant DBusMenuExporter::property(int id, const QString& name) const {
    if (!contains(id))
        return {};
    const QVariantMap set = properties(id);
    const auto found = set.find(name);
    return found != set.end() ? *found : defaultProperty(name);
}

// Lists only what differs from the protocol's defaults, which keeps answers small: an enabled
// entry has just its label. The root's "submenu" tells the host that it has children.
QVariantMap DBusMenuExporter::properties(int id) const {
    QVariantMap properties;
    if (id == kRootId) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        return properties;
    }
    const QAction* entry = action(id);
    if (!entry)
        return properties;
    if (entry->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), label(entry->text()));
    }
    if (!entry->isEnabled())
        properties.insert(QStringLiteral("enabled"), false);
    return properties;
}

// The result says whether the id names a shown entry, not whether anything will run: a disabled
// entry, a separator or a click already waiting also returns true.
bool DBusMenuExporter::click(int id) {
    QAction* entry = action(id);
    if (!entry)
        return false;
    // Further clicks on an entry are dropped while one is waiting, so a burst of events triggers
    // it once. The call is queued so that the D-Bus method can return before the action runs. The
    // action is the context object, so the call is discarded if the action is destroyed first.
    if (entry->isEnabled() && !entry->isSeparator() && !m_clickPending[id - 1]) {
        m_clickPending[id - 1] = true;
        // A click that has been answered is carried out even when the menu is no longer exported by
        // then: the item goes with its watcher, which a panel that ends takes along at any moment.
        QMetaObject::invokeMethod(
            entry,
            [menu = QPointer<DBusMenuExporter>(this), entry, id] {
                // Cleared before the trigger, so that an action which runs its own event loop,
                // such as a dialog, does not block later clicks on its entry.
                if (menu)
                    menu->m_clickPending[id - 1] = false;
                // The entry may have been hidden between the click and this call.
                if (isShown(*entry))
                    entry->trigger();
            },
            Qt::QueuedConnection);
    }
    return true;
}

// Turns Qt's mnemonic marking into the protocol's, where an underscore marks the access key and a
// doubled one is a literal underscore. "&Save_as && quit" becomes "_Save__as & quit". An ampersand
// at the very end marks nothing and is kept.
QString DBusMenuExporter::label(const QString& actionText) {
    QString result;
    result.reserve(actionText.size());
    for (qsizetype i = 0; i < actionText.size(); ++i) {
        const QChar c = actionText[i];
        if (c == u'_') {
            result += QStringLiteral("__");
        } else if (c == u'&' && i + 1 < actionText.size() && actionText[i + 1] == u'&') {
            result += u'&';
            // Skips the second ampersand of the pair, which would otherwise be read as the mark of
            // the character after it.
            ++i;
        } else if (c == u'&' && i + 1 < actionText.size()) {
            result += u'_';
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace zentrel

#include "dbusmenu.moc"
