#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zentrel {

class ReplyBudget;

// org.freedesktop.DBus.Properties for the properties of one adaptor of ours. Qt answers these calls
// by itself otherwise, and then answers every one of them, also those that say they want no answer and
// those of a caller that has had more than its share (see ReplyBudget); a full GetAll of an item carries
// its pictures. Nothing of it shows in the introspection data, where Qt lists the interface already.
class PropertiesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    Q_CLASSINFO("D-Bus Introspection", "")

  public:
    // About how many bytes a property's value takes in an answer, beyond a small fixed part.
    using SizeOf = std::function<qsizetype(const QString& property)>;

    // object is the exported object, served the adaptor whose properties these are.
    PropertiesAdaptor(QObject* object, const QDBusAbstractAdaptor& served, ReplyBudget& budget,
                      SizeOf sizeOf = {});

    // Called whenever someone asks for the properties (not a signal: an adaptor's signals go out on the
    // bus).
    void onRead(std::function<void()> read) { m_read = std::move(read); }

  public slots:
    QDBusVariant Get(const QString& interfaceName, const QString& propertyName);
    QVariantMap GetAll(const QString& interfaceName);
    void Set(const QString& interfaceName, const QString& propertyName, const QDBusVariant& value);

  signals:
    void PropertiesChanged(const QString& interfaceName, const QVariantMap& changedProperties,
                           const QStringList& invalidatedProperties);

  private:
    bool servesInterface(const QString& interfaceName) const;
    qsizetype sizeOf(const QString& property) const;

    const QDBusAbstractAdaptor& m_served;
    QString m_interface;
    ReplyBudget& m_budget;
    SizeOf m_sizeOf;
    std::function<void()> m_read;
};

} // namespace zentrel
