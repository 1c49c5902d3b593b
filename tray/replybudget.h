#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

class QDBusContext;
class QString;

namespace zentrel {

// What the program may still send a caller on the bus. Any client can call the items as fast as it likes
// and never read the answers; every answer it leaves unread stays queued, first in the bus daemon and
// then in this process, so an unbounded stream of answers (a full set of icon pictures is 35 KB) would
// let one client grow both without end and hold up everyone else's answers behind its own. Each caller
// has an allowance of bytes that fills up again at a steady rate, far above what a panel asks for; a
// caller that has used it up gets a short error instead of each answer until it has some again, and a
// call that says it wants no answer never gets one. The error is not silence on purpose: the bus daemon
// keeps a record of every call still waiting for its answer, and a flood of calls left unanswered kept it
// so busy that the whole bus slowed down for everyone.
class ReplyBudget {
  public:
    static constexpr qint64 kBurstBytes = 1 << 20;
    static constexpr qint64 kBytesPerSecond = 256 << 10;
    // Every answer costs the caller at least this much, however short: the bus's framing and bookkeeping.
    static constexpr qint64 kLeastBytes = 256;

    // calls is the exported object whose adaptors serve the calls: Qt gives the call being served to it.
    explicit ReplyBudget(const QDBusContext& calls);

    // Whether the call being served may be answered with about that many bytes; takes them from the
    // caller's allowance. When not, the call has had its answer already (the short error, or none where
    // none is wanted) and the caller's result is not to be sent. A call made from the program itself is
    // always answered.
    bool mayAnswer(qsizetype bytes = 0);
    // Answers the call being served with an error instead of its result.
    void refuse(const QString& errorName, const QString& text);

    // The same for a caller by its bus name, at the given time in milliseconds; for the call above and
    // for tests that need a clock of their own.
    bool take(const QString& caller, qsizetype bytes, qint64 now);

  private:
    struct Allowance {
        qint64 bytes = kBurstBytes;
        qint64 since = 0;
    };
    static void refill(Allowance& allowance, qint64 now);
    void forgetFullAllowances(qint64 now);

    const QDBusContext& m_calls;
    QElapsedTimer m_clock;
    QHash<QString, Allowance> m_callers;
};

} // namespace zentrel
