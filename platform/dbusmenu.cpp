#include "platform/dbusmenu.h"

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

Q_DECLARE_METATYPE(zentrel::DBusMenuItem)
Q_DECLARE_METATYPE(zentrel::DBusMenuItemKeys)
Q_DECLARE_METATYPE(zentrel::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(zentrel::DBusMenuEvent)

namespace zentrel {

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
    item.children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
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

constexpr int kRootId = 0;

void registerTypes() {
    static const bool registered = [] {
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

class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

  public:
    explicit DBusMenuAdaptor(DBusMenuExporter* menu) : QDBusAbstractAdaptor(menu), m_menu(menu) {
        setAutoRelaySignals(false);
        connect(menu, &DBusMenuExporter::propertiesChanged, this,
                [this](int id, const QVariantMap& properties) {
                    emit ItemsPropertiesUpdated({DBusMenuItem{id, properties}}, {});
                });
    }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

  public slots:
    // Type names in full and without aliases: D-Bus finds the marshalling of an argument by its name.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   zentrel::DBusMenuLayoutItem& layout) {
        layout.id = parentId;
        if (parentId == kRootId) {
            layout.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
            if (recursionDepth != 0) {
                for (int id : m_menu->ids())
                    layout.children.append(
                        DBusMenuLayoutItem{id, only(m_menu->properties(id), propertyNames), {}});
            }
        } else {
            layout.properties = only(m_menu->properties(parentId), propertyNames);
        }
        return m_menu->revision();
    }

    QList<zentrel::DBusMenuItem> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
        QList<DBusMenuItem> items;
        const QList<int> known = m_menu->ids();
        for (int id : ids) {
            if (known.contains(id))
                items.append(DBusMenuItem{id, only(m_menu->properties(id), propertyNames)});
        }
        return items;
    }

    QDBusVariant GetProperty(int id, const QString& name) {
        return QDBusVariant(m_menu->properties(id).value(name));
    }

    void Event(int id, const QString& eventId, const QDBusVariant&, uint) {
        if (eventId == QLatin1String("clicked"))
            m_menu->click(id);
    }

    QList<int> EventGroup(const QList<zentrel::DBusMenuEvent>& events) {
        QList<int> unknown;
        for (const DBusMenuEvent& event : events) {
            if (event.eventId != QLatin1String("clicked"))
                continue;
            if (!m_menu->click(event.id))
                unknown.append(event.id);
        }
        return unknown;
    }

    bool AboutToShow(int) { return false; }

    QList<int> AboutToShowGroup(const QList<int>&, QList<int>& idErrors) {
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
};

DBusMenuExporter::DBusMenuExporter(const QDBusConnection& connection, QList<QAction*> actions,
                                   QObject* parent)
    : QObject(parent), m_connection(connection) {
    registerTypes();
    for (QAction* entry : actions) {
        m_actions.append(entry);
        const int id = static_cast<int>(m_actions.size());
        connect(entry, &QAction::changed, this, [this, id] {
            ++m_revision;
            emit propertiesChanged(id, properties(id));
        });
    }
    new DBusMenuAdaptor(this);
    m_connection.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors);
}

DBusMenuExporter::~DBusMenuExporter() {
    m_connection.unregisterObject(QString::fromLatin1(kObjectPath));
}

QAction* DBusMenuExporter::action(int id) const {
    if (id < 1 || id > m_actions.size())
        return nullptr;
    return m_actions[id - 1].data();
}

QList<int> DBusMenuExporter::ids() const {
    QList<int> ids;
    for (int id = 1; id <= m_actions.size(); ++id) {
        if (action(id))
            ids.append(id);
    }
    return ids;
}

QVariantMap DBusMenuExporter::properties(int id) const {
    QVariantMap properties;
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
    if (!entry->isVisible())
        properties.insert(QStringLiteral("visible"), false);
    return properties;
}

bool DBusMenuExporter::click(int id) {
    QAction* entry = action(id);
    if (!entry)
        return false;
    if (entry->isEnabled() && !entry->isSeparator())
        QMetaObject::invokeMethod(entry, &QAction::trigger, Qt::QueuedConnection);
    return true;
}

QString DBusMenuExporter::label(const QString& actionText) {
    QString result;
    result.reserve(actionText.size());
    for (qsizetype i = 0; i < actionText.size(); ++i) {
        const QChar c = actionText[i];
        if (c == u'_') {
            result += QStringLiteral("__");
        } else if (c == u'&' && i + 1 < actionText.size() && actionText[i + 1] == u'&') {
            result += u'&';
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
