#include "tray/statusnotifieritem.h"

#include "desktop/windowfront.h"
#include "tray/dbusmenu.h"
#include "tray/propertiesadaptor.h"
#include "tray/registrationqueue.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QImage>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace zentrel {

// The picture and tooltip structures of org.kde.StatusNotifierItem.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using SniPixmapList = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmapList pixmaps;
    QString title;
    QString text;
};

} // namespace zentrel

Q_DECLARE_METATYPE(zentrel::SniPixmap)
Q_DECLARE_METATYPE(zentrel::SniToolTip)

namespace zentrel {

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

namespace {

const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// How long the watcher may take to answer before the next item's turn comes. A desktop that is still
// starting answers only once it is up, seconds later.
constexpr int kAnswerWait = 10000;
// How long, after the answer, a host that has read nothing yet may take to read the item before the next
// one's turn comes.
constexpr int kReadWait = 2000;

void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmapList>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
}

// Every size the icon has, ARGB32 in network byte order as the protocol wants; hosts pick the one
// nearest to their panel's size.
SniPixmapList pixmaps(const QIcon& icon) {
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        sizes.append(QSize(32, 32));
    SniPixmapList result;
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        SniPixmap pixmap{image.width(), image.height(), {}};
        pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian<quint32>(line[x]);
        }
        result.append(pixmap);
    }
    return result;
}

} // namespace

class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ empty)
    Q_PROPERTY(QString IconName READ empty)
    Q_PROPERTY(zentrel::SniPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ empty)
    Q_PROPERTY(zentrel::SniPixmapList OverlayIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionIconName READ empty)
    Q_PROPERTY(zentrel::SniPixmapList AttentionIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionMovieName READ empty)
    Q_PROPERTY(zentrel::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(QString IconAccessibleDesc READ accessibleDescription)
    Q_PROPERTY(QString AttentionAccessibleDesc READ accessibleDescription)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

  public:
    StatusNotifierItemAdaptor(StatusNotifierItem* item, ReplyBudget& budget)
        : QDBusAbstractAdaptor(item), m_item(item), m_budget(budget) {
        setAutoRelaySignals(false);
        connect(item, &StatusNotifierItem::iconChanged, this, [this] {
            m_pixmaps.reset();
            emit NewIcon();
        });
        connect(item, &StatusNotifierItem::toolTipChanged, this, &StatusNotifierItemAdaptor::NewToolTip);
        connect(item, &StatusNotifierItem::titleChanged, this, &StatusNotifierItemAdaptor::NewTitle);
    }

    // How many bytes of an answer a property's value takes beyond its name and framing.
    qsizetype sizeOf(const QString& property) const {
        if (property == QLatin1String("IconPixmap")) {
            qsizetype bytes = 0;
            for (const SniPixmap& pixmap : iconPixmap())
                bytes += pixmap.argb.size() + 16;
            return bytes;
        }
        if (property == QLatin1String("ToolTip"))
            return m_item->toolTip().size() * 2;
        if (property == QLatin1String("IconAccessibleDesc") ||
            property == QLatin1String("AttentionAccessibleDesc"))
            return accessibleDescription().size() * 2;
        return 0;
    }

    // ApplicationStatus: the items tell a state of the user's, not of hardware or of a communication.
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return m_item->id(); }
    // Hosts show the title as the tooltip of an item whose tooltip is empty (Plasma, the XFCE and LXQt
    // panels, waybar): an item without a tooltip offers no title either, so that none shows a tooltip
    // where the program has none.
    QString title() const { return m_item->toolTip().isEmpty() ? QString() : m_item->title(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString empty() const { return {}; }
    // The same pictures are asked for again and again (every host, every change of another property):
    // converted once per icon.
    SniPixmapList iconPixmap() const {
        if (!m_pixmaps)
            m_pixmaps = pixmaps(m_item->icon());
        return *m_pixmaps;
    }
    SniPixmapList noPixmap() const { return {}; }
    SniToolTip toolTip() const { return SniToolTip{{}, {}, m_item->toolTip(), {}}; }
    // What a screen reader says of the icon, the same whether it shows the level or calls for attention:
    // the tooltip, which tells the cycle and its level, or before the first reading the item's title.
    // Hosts read it again on NewIcon, which every change of the level's picture sends.
    QString accessibleDescription() const {
        return m_item->toolTip().isEmpty() ? m_item->title() : m_item->toolTip();
    }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const {
        return QDBusObjectPath(m_item->hasMenu() ? QString::fromLatin1(DBusMenuExporter::kObjectPath)
                                                 : QStringLiteral("/NO_DBUSMENU"));
    }

  public slots:
    void Activate(int x, int y) {
        m_budget.mayAnswer();
        m_item->request(StatusNotifierItem::Request::Activate, QPoint(x, y));
    }
    void SecondaryActivate(int x, int y) {
        m_budget.mayAnswer();
        m_item->request(StatusNotifierItem::Request::ContextMenu, QPoint(x, y));
    }
    void ContextMenu(int x, int y) {
        m_budget.mayAnswer();
        m_item->request(StatusNotifierItem::Request::ContextMenu, QPoint(x, y));
    }
    void Scroll(int, const QString&) { m_budget.mayAnswer(); }
    // Plasma's host sends the token of the click before Activate, for the window that the click opens.
    void ProvideXdgActivationToken(const QString& token) {
        m_budget.mayAnswer();
        offerActivationToken(token);
    }

  signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

  private:
    StatusNotifierItem* m_item;
    ReplyBudget& m_budget;
    mutable std::optional<SniPixmapList> m_pixmaps;
};

StatusNotifierItem::StatusNotifierItem(const QString& id, const QString& title,
                                       RegistrationQueue& registrations, QObject* parent)
    : QObject(parent), m_id(id), m_title(title), m_registrations(registrations) {
    registerTypes();
    auto* adaptor = new StatusNotifierItemAdaptor(this, m_budget);
    auto* properties = new PropertiesAdaptor(
        this, *adaptor, m_budget, [adaptor](const QString& property) { return adaptor->sizeOf(property); });
    properties->onRead([this] { propertiesRead(); });
}

StatusNotifierItem::~StatusNotifierItem() {
    hide();
}

void StatusNotifierItem::show(int number) {
    if (isShown() || !openConnection(number))
        return;
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(number);
    m_connection->registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors);
    m_connection->registerService(m_serviceName);
    m_showing = std::make_unique<QObject>();
    m_retry = new QTimer(m_showing.get());
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, [this] { m_registrations.add(this); });
    m_readWait = new QTimer(m_showing.get());
    m_readWait->setSingleShot(true);
    m_readWait->setInterval(kReadWait);
    connect(m_readWait, &QTimer::timeout, this, [this] {
        m_registrations.readsSettled();
        m_registrations.done(this);
    });
    m_registeredSince.invalidate();
    exportMenu();
    registerWithWatcher();
}

bool StatusNotifierItem::openConnection(int number) {
    if (m_connection)
        return true;
    m_connectionName = QStringLiteral("zentrel-%1-%2").arg(m_id).arg(number);
    auto connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName));
    if (!connection->isConnected()) {
        // Never connected, nothing can come in on it: it goes at once, and the next showing tries anew.
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    const QString watcher = QString::fromLatin1(kWatcherService);
    connection->connect(watcher, kWatcherPath, watcher, QStringLiteral("StatusNotifierItemUnregistered"),
                        this, SLOT(watcherUnregistered(QString)));
    m_connection = std::move(connection);
    return true;
}

void StatusNotifierItem::hide() {
    if (!isShown())
        return;
    m_registrations.remove(this);
    m_showing.reset();
    m_registration = nullptr;
    m_retry = nullptr;
    m_readWait = nullptr;
    m_menu.reset();
    m_connection->unregisterObject(QString::fromLatin1(kObjectPath));
    // Giving up the name drops the item from every host at once.
    m_connection->unregisterService(m_serviceName);
    m_serviceName.clear();
}

void StatusNotifierItem::registerWithWatcher() {
    if (!isShown())
        return;
    m_retries = 0;
    m_retry->stop();
    m_registrations.add(this);
}

bool StatusNotifierItem::sendRegistration() {
    if (!isShown())
        return false;
    const QString watcher = QString::fromLatin1(kWatcherService);
    QDBusMessage call = QDBusMessage::createMethodCall(watcher, kWatcherPath, watcher,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    m_read = false;
    m_takenUnread = false;
    m_registration = new QDBusPendingCallWatcher(m_connection->asyncCall(call, kAnswerWait), m_showing.get());
    connect(m_registration, &QDBusPendingCallWatcher::finished, this,
            &StatusNotifierItem::registrationAnswered);
    return true;
}

void StatusNotifierItem::registrationAnswered() {
    const QDBusPendingCall answer = *m_registration;
    m_registration->deleteLater();
    m_registration = nullptr;
    // Without a watcher there is nobody to ask; the next one to come up gets the item anyway.
    if (answer.isError() && answer.error().type() == QDBusError::ServiceUnknown) {
        m_registrations.done(this);
        return;
    }
    // A watcher that takes its name before its object is there answers that there is no such object,
    // as Plasma 6's module daemon does while it loads its watcher; no later signal tells that it is
    // ready: the item tries again, as one that the watcher let go.
    if (answer.isError() && answer.error().type() == QDBusError::UnknownObject) {
        m_registrations.done(this);
        dropped();
        return;
    }
    if (!answer.isError()) {
        if (m_read)
            emit seen();
        else
            m_takenUnread = true;
    }
    // With a watcher that came up after the program, the next item waits until this one has been read: a
    // host that comes up later and reads the watcher's unordered list then finds only this one there, and
    // one that places items as their properties come in has placed it.
    if (m_read || !m_registrations.awaitsReads())
        m_registrations.done(this);
    else
        m_readWait->start();
    m_registeredSince.start();
    checkRegistered();
}

void StatusNotifierItem::propertiesRead() {
    m_read = true;
    if (m_takenUnread) {
        m_takenUnread = false;
        emit seen();
    }
    if (m_readWait && m_readWait->isActive()) {
        m_readWait->stop();
        m_registrations.done(this);
    }
}

void StatusNotifierItem::checkRegistered() {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kWatcherService), kWatcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << QString::fromLatin1(kWatcherService) << QStringLiteral("RegisteredStatusNotifierItems");
    auto* check = new QDBusPendingCallWatcher(m_connection->asyncCall(call, kAnswerWait), m_showing.get());
    connect(check, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        // A watcher that cannot tell says nothing about the item.
        if (reply.isError())
            return;
        const QStringList items = reply.value().variant().toStringList();
        if (std::none_of(items.begin(), items.end(), [this](const QString& item) { return isNamedBy(item); }))
            dropped();
    });
}

void StatusNotifierItem::watcherUnregistered(const QString& item) {
    if (isShown() && isNamedBy(item))
        dropped();
}

bool StatusNotifierItem::isNamedBy(const QString& item) const {
    for (const QString& name : {m_serviceName, m_connection->baseService()}) {
        if (item == name || item.startsWith(name + u'/'))
            return true;
    }
    return false;
}

void StatusNotifierItem::dropped() {
    if (m_retry->isActive())
        return;
    // Dropped long after it was taken, the item is not caught in a host's loop: the count starts anew.
    if (m_registeredSince.isValid() && m_registeredSince.elapsed() >= kSettledTime)
        m_retries = 0;
    if (m_retries >= kRegistrationRetries)
        return;
    m_retry->start(kFirstRetryDelay << m_retries);
    ++m_retries;
}

void StatusNotifierItem::request(Request request, const QPoint& position) {
    m_requestPosition = position;
    const auto bit = static_cast<unsigned>(request);
    if (m_pendingRequests & bit)
        return;
    m_pendingRequests |= bit;
    QMetaObject::invokeMethod(
        this,
        [this, request, bit] {
            m_pendingRequests &= ~bit;
            if (request == Request::Activate)
                emit activated(m_requestPosition);
            else
                emit contextMenuRequested(m_requestPosition);
        },
        Qt::QueuedConnection);
}

void StatusNotifierItem::setIcon(const QIcon& icon) {
    m_icon = icon;
    emit iconChanged();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    const bool hadToolTip = !m_toolTip.isEmpty();
    m_toolTip = text;
    emit toolTipChanged();
    if (hadToolTip == text.isEmpty())
        emit titleChanged();
}

void StatusNotifierItem::setMenu(const QList<QAction*>& actions) {
    m_menuActions = actions;
    m_menu.reset();
    exportMenu();
}

void StatusNotifierItem::exportMenu() {
    if (isShown() && !m_menuActions.isEmpty())
        m_menu = std::make_unique<DBusMenuExporter>(*m_connection, m_menuActions);
}

} // namespace zentrel

#include "statusnotifieritem.moc"
