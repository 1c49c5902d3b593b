/*
 * Answers property reads over D-Bus by looking the properties up in the served adaptor's
 * meta-object. Get and GetAll first report the read through the callback, then charge the
 * estimated size to the caller's budget, and only then check names and read values. Set refuses
 * with an error. Once the budget has said no, the call has already been dealt with, so the empty
 * value returned is never sent.
 */
#include "tray/propertiesadaptor.h"

#include "tray/replybudget.h"

#include <QDBusError>
#include <QMetaProperty>

namespace zentrel {

namespace {

// The name, the type signature and the framing of one property in an answer.
constexpr qsizetype kPropertyBytes = 64;

} // namespace

// served is kept by reference and its meta-object is read here, so it must be fully constructed
// and outlive the calls.
PropertiesAdaptor::PropertiesAdaptor(QObject* object, const QDBusAbstractAdaptor& served, ReplyBudget& budget,
                                     SizeOf sizeOf)
    : QDBusAbstractAdaptor(object), m_served(served), m_budget(budget), m_sizeOf(std::move(sizeOf)) {
    setAutoRelaySignals(false);
    const QMetaObject* meta = served.metaObject();
    m_interface = QString::fromLatin1(meta->classInfo(meta->indexOfClassInfo("D-Bus Interface")).value());
}

// D-Bus lets a caller leave the interface name empty, which here means the served one.
bool PropertiesAdaptor::servesInterface(const QString& interfaceName) const {
    return interfaceName.isEmpty() || interfaceName == m_interface;
}

qsizetype PropertiesAdaptor::sizeOf(const QString& property) const {
    return kPropertyBytes + (m_sizeOf ? m_sizeOf(property) : 0);
}

QDBusVariant PropertiesAdaptor::Get(const QString& interfaceName, const QString& propertyName) {
    if (m_read)
        m_read();
    if (!m_budget.mayAnswer(sizeOf(propertyName)))
        return {};
    const QMetaObject* meta = m_served.metaObject();
    const int index = meta->indexOfProperty(propertyName.toLatin1().constData());
    // An unknown name gives index -1 and QObject's own objectName gives 0; both lie below the
    // first property the adaptor declares.
    if (!servesInterface(interfaceName) || index < QDBusAbstractAdaptor::staticMetaObject.propertyCount()) {
        m_budget.refuse(
            QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
            QStringLiteral("No property \"%1\" in interface \"%2\"").arg(propertyName, interfaceName));
        return {};
    }
    return QDBusVariant(meta->property(index).read(&m_served));
}

QVariantMap PropertiesAdaptor::GetAll(const QString& interfaceName) {
    if (m_read)
        m_read();
    const QMetaObject* meta = m_served.metaObject();
    // Starts past the inherited properties; 18 declared ones cost 18 * 64 = 1152 bytes plus their
    // values.
    const int first = QDBusAbstractAdaptor::staticMetaObject.propertyCount();
    qsizetype bytes = 0;
    for (int i = first; i < meta->propertyCount(); ++i)
        bytes += sizeOf(QString::fromLatin1(meta->property(i).name()));
    if (!m_budget.mayAnswer(bytes))
        return {};
    if (!servesInterface(interfaceName)) {
        m_budget.refuse(QDBusError::errorString(QDBusError::UnknownInterface),
                        QStringLiteral("No interface \"%1\"").arg(interfaceName));
        return {};
    }
    QVariantMap all;
    for (int i = first; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        all.insert(QString::fromLatin1(property.name()), property.read(&m_served));
    }
    return all;
}

void PropertiesAdaptor::Set(const QString&, const QString& propertyName, const QDBusVariant&) {
    // Without this check a caller over its allowance would be sent a second error.
    if (m_budget.mayAnswer())
        m_budget.refuse(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                        QStringLiteral("The property \"%1\" cannot be set").arg(propertyName));
}

} // namespace zentrel
