#pragma once

#include "app/readingoutput.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace zentrel {

// A day the month chart lists under a cycle's "Best :" or "Worst :".
struct CriticalEvent {
    DayNumber day = 0;
    int cycle = 0;
    bool best = false;
};

// The critical days of each cycle from the user's day on, for the months given (the last day is the day
// before the same day of the month that many months later), in the order of the days and, on one day, of
// the cycles.
std::vector<CriticalEvent> criticalEvents(const UserDay& from, int months);

// The iCalendar file (RFC 5545) of those days: one all-day event each, saying which cycle and whether
// best or worst, its description the tooltips of that day. Each event's UID follows from the birth date,
// the day, the cycle and the kind alone, so that a calendar that imports a newer file updates its events
// instead of doubling them. stampMs is the moment of writing (DTSTAMP), in milliseconds since 1970 UTC.
QByteArray criticalDaysCalendar(const UserDay& from, int months, std::int64_t stampMs);

// One content line as the file holds it: lines longer than 75 octets folded (CRLF and a blank) between
// whole UTF-8 characters, and a CRLF at the end.
QByteArray foldedLine(const QString& line);

// A TEXT value with backslash, semicolon, comma and line end escaped.
QString escapedText(const QString& text);

} // namespace zentrel
