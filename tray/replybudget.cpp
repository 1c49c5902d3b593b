/*
 * Meters the bytes sent back to each bus caller. mayAnswer lets the program's own calls through,
 * leaves those that want no reply without one and asks take about the rest. take brings the
 * caller's allowance up to date with refill before charging it, so no timer is needed.
 */
#include "tray/replybudget.h"

#include <QDBusContext>
#include <QDBusMessage>

#include <algorithm>

namespace zentrel {

namespace {

// Callers remembered before those with a full allowance again are forgotten: they are as good as new.
constexpr qsizetype kRememberedCallers = 64;

} // namespace

ReplyBudget::ReplyBudget(const QDBusContext& calls) : m_calls(calls) {
    m_clock.start();
}

bool ReplyBudget::mayAnswer(qsizetype bytes) {
    if (!m_calls.calledFromDBus())
        return true;
    const QDBusMessage& message = m_calls.message();
    if (!message.isReplyRequired()) {
        // A delayed reply is one Qt leaves to us; none is sent here, so the call stays unanswered.
        m_calls.setDelayedReply(true);
        return false;
    }
    if (take(message.service(), bytes, m_clock.elapsed()))
        return true;
    m_calls.sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"),
                           QStringLiteral("More answers than this caller reads; ask again later"));
    return false;
}

void ReplyBudget::refuse(const QString& errorName, const QString& text) {
    if (m_calls.calledFromDBus())
        m_calls.sendErrorReply(errorName, text);
}

bool ReplyBudget::take(const QString& caller, qsizetype bytes, qint64 now) {
    auto found = m_callers.find(caller);
    if (found == m_callers.end()) {
        if (m_callers.size() >= kRememberedCallers)
            forgetFullAllowances(now);
        found = m_callers.insert(caller, Allowance{kBurstBytes, now});
    }
    Allowance& allowance = *found;
    refill(allowance, now);
    const qint64 cost = std::max<qint64>(bytes, kLeastBytes);
    if (allowance.bytes < cost)
        return false;
    allowance.bytes -= cost;
    return true;
}

// 262144 bytes a second make 262 after 1 ms, and an empty allowance is full again after 4000 ms.
void ReplyBudget::refill(Allowance& allowance, qint64 now) {
    const qint64 elapsed = now - allowance.since;
    if (elapsed <= 0)
        return;
    // Only whole milliseconds are credited, so that calls within the same one lose nothing.
    allowance.bytes = std::min(kBurstBytes, allowance.bytes + elapsed * kBytesPerSecond / 1000);
    allowance.since = now;
}

void ReplyBudget::forgetFullAllowances(qint64 now) {
    for (auto it = m_callers.begin(); it != m_callers.end();) {
        // The stored bytes date from the last refill, so they are brought up to date first; a
        // caller still short stays, or it would come back with a full burst.
        refill(*it, now);
        it = it->bytes >= kBurstBytes ? m_callers.erase(it) : std::next(it);
    }
}

} // namespace zentrel
