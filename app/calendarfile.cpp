/*
 * Finds the critical days of the cycles over a span of months and writes them as iCalendar text.
 * criticalDaysCalendar takes the list from criticalEvents and computes the reading of each event's
 * day again, because an event records one cycle while its description quotes all three. Each line
 * goes out through foldedLine, which also supplies the line end; text that may hold special
 * characters passes escapedText first. No state is kept between calls.
 */
#include "app/calendarfile.h"

#include "app/cyclewords.h"
#include "app/version.h"
#include "model/reading.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

namespace zentrel {

namespace {

// The day that many months later, on the same day of the month or the last one of a shorter month.
DayNumber monthsLater(DayNumber day, int months) {
    const CalendarDate date = fromDayNumber(day);
    // Months are counted from year 0 with January as 0, so that division and remainder carry the
    // year: November 2026 plus 3 is 24312 + 10 + 3 = 24325, which gives year 2027, remainder 1, so
    // February.
    const int index = date.year * 12 + (date.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    // When there is no such date, the day after 31 December 9999 stands in; criticalEvents stops
    // before its end, so that last day is still covered.
    const std::optional<DayNumber> later =
        toDayNumber({year, month, std::min(date.day, daysInMonth(year, month))});
    // Past the end of the calendar the events stop with it.
    return later ? *later : *toDayNumber({9999, 12, 31}) + 1;
}

QString compactDate(DayNumber day) {
    return isoDate(day).remove(u'-');
}

QString capitalised(QString word) {
    if (!word.isEmpty())
        word[0] = word.at(0).toUpper();
    return word;
}

// A calendar shared with others must not carry the birth date: the UIDs hold a digest of it instead.
QString birthKey(DayNumber birth) {
    // The 16 hex digits are the first 8 bytes of the hash. Changing the prefix, the date form or
    // the length changes each UID, and calendars would then take a new export for new events.
    return QString::fromLatin1(
        QCryptographicHash::hash(("zentrel birth " + isoDate(birth)).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16));
}

} // namespace

std::vector<CriticalEvent> criticalEvents(const UserDay& from, int months) {
    std::vector<CriticalEvent> events;
    // The end is exclusive, so 0 months gives an empty list.
    const DayNumber end = monthsLater(from.day, months);
    Reading reading;
    for (DayNumber day = from.day; day < end; ++day) {
        ComputeCyclesFor(reading, from.birth, day);
        for (int cycle = 0; cycle < 3; ++cycle) {
            const CriticalDay kind = criticalDay(cyclePercent(reading, cycle));
            if (kind != CriticalDay::None)
                events.push_back({day, cycle, kind == CriticalDay::Best});
        }
    }
    return events;
}

QString escapedText(const QString& text) {
    QString escaped;
    // Reserves the unescaped length only; the string grows when escapes are added.
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case ';':
            escaped += QStringLiteral("\\;");
            break;
        case ',':
            escaped += QStringLiteral("\\,");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        // Dropped, so that a CR LF pair yields one escaped line end.
        case '\r':
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QByteArray foldedLine(const QString& line) {
    const QByteArray utf8 = line.toUtf8();
    QByteArray folded;
    qsizetype start = 0;
    // The first line holds 75 octets, each continuation a blank and 74.
    qsizetype room = 75;
    // A line of exactly 75 octets stays whole. The strict comparison also keeps cut below the
    // size, so that the byte looked at there exists. 200 ASCII octets become pieces of 75, 74 and
    // 51.
    while (utf8.size() - start > room) {
        qsizetype cut = start + room;
        // Never inside a character: continuation bytes are 10xxxxxx.
        while (cut > start && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;
        folded += utf8.mid(start, cut - start) + "\r\n ";
        start = cut;
        room = 74;
    }
    folded += utf8.mid(start) + "\r\n";
    return folded;
}

QByteArray criticalDaysCalendar(const UserDay& from, int months, std::int64_t stampMs) {
    // The quoted Z marks the time as UTC, so the conversion has to use UTC too.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(stampMs, QTimeZone::utc())
                              .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString key = birthKey(from.birth);
    QByteArray file;
    const auto add = [&file](const QString& line) { file += foldedLine(line); };
    add(QStringLiteral("BEGIN:VCALENDAR"));
    add(QStringLiteral("VERSION:2.0"));
    add(QStringLiteral("PRODID:-//Malvo//Zentrel %1//EN").arg(QLatin1String(kVersion)));
    add(QStringLiteral("CALSCALE:GREGORIAN"));
    add(QStringLiteral("METHOD:PUBLISH"));
    add(QStringLiteral("X-WR-CALNAME:") + escapedText(QStringLiteral("Zentrel: ") + from.shownName));
    Reading reading;
    for (const CriticalEvent& event : criticalEvents(from, months)) {
        ComputeCyclesFor(reading, from.birth, event.day);
        const QString cycle = cycleName(event.cycle);
        const QString kind = event.best ? QStringLiteral("best") : QStringLiteral("worst");
        QStringList description{
            QStringLiteral("Critical %1 Days: %2")
                .arg(capitalised(cycle), event.best ? QStringLiteral("Best") : QStringLiteral("Worst"))};
        for (int c = 0; c < 3; ++c)
            description << cycleToolTip(c, from.shownName, cyclePercent(reading, c));
        add(QStringLiteral("BEGIN:VEVENT"));
        // The cycle name and the kind are part of the UID: rewording either one changes the
        // identity of events already imported.
        add(QStringLiteral("UID:%1-%2-%3-%4@zentrel.malvo.org")
                .arg(compactDate(event.day), cycle, kind, key));
        add(QStringLiteral("DTSTAMP:") + stamp);
        add(QStringLiteral("DTSTART;VALUE=DATE:") + compactDate(event.day));
        // DTEND is exclusive: an event on 5 March ends on 6 March.
        add(QStringLiteral("DTEND;VALUE=DATE:") + compactDate(event.day + 1));
        add(QStringLiteral("SUMMARY:") + escapedText(QStringLiteral("Zentrel: %1 %2 day").arg(kind, cycle)));
        // Joined before escaping, so that the line ends between the parts are escaped as well.
        add(QStringLiteral("DESCRIPTION:") + escapedText(description.join(u'\n')));
        add(QStringLiteral("CATEGORIES:Zentrel"));
        // A day's mark, not an appointment: it never makes the user busy.
        add(QStringLiteral("TRANSP:TRANSPARENT"));
        add(QStringLiteral("END:VEVENT"));
    }
    add(QStringLiteral("END:VCALENDAR"));
    return file;
}

} // namespace zentrel
