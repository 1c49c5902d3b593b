#include "platform/sleepwatch.h"

namespace zentrel {

SleepWatch::SleepWatch(QObject* parent, QDBusConnection bus) : QObject(parent) {
    if (!bus.isConnected())
        return;
    // A bus signal reaches a slot only through its signature text; there is no member-pointer form.
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                SLOT(prepareForSleep(bool)));
}

void SleepWatch::prepareForSleep(bool sleeping) {
    if (!sleeping)
        emit resumed();
}

} // namespace zentrel
