#include "desktop/sleepwatch.h"

#ifdef Q_OS_WIN
#include "desktop/systemnotices_win.h"
#endif

namespace zentrel {

SleepWatch::SleepWatch(QObject* parent, QDBusConnection bus) : QObject(parent) {
#ifdef Q_OS_WIN
    // Windows tells every top-level window of the wake-up; there is no system bus to ask.
    Q_UNUSED(bus);
    connect(new SystemNotices(this), &SystemNotices::resumed, this, &SleepWatch::resumed);
#else
    if (!bus.isConnected())
        return;
    // A bus signal reaches a slot only through its signature text; there is no member-pointer form.
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                SLOT(prepareForSleep(bool)));
#endif
}

void SleepWatch::prepareForSleep(bool sleeping) {
    if (!sleeping)
        emit resumed();
}

} // namespace zentrel
