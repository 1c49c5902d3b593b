/*
 * Computes one user's reading for one day and renders it as plain text, JSON or a waybar module
 * object. readingOutput first fills a local Reading and builds the three tooltips from it, then
 * the chosen format draws on them. The cycle index 0 to 2 ties tooltips, percents and names
 * together, and both JSON shapes derive flashing from the percent by way of its decile. Nothing is
 * kept between calls.
 */
#include "app/readingoutput.h"

#include "app/cyclewords.h"
#include "model/reading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace zentrel {

namespace {

// waybar reads its text and tooltip as Pango markup, so a name with "&" or "<" must not break them.
QString markupEscaped(const QString& text) {
    QString escaped = text;
    // The ampersand goes first: replaced later, it would also catch the ones just written, and "<"
    // would end up as "&amp;lt;".
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

// QJsonObject keeps its keys sorted, so they come out alphabetically and not in the order the
// callers list them. Line breaks inside strings are escaped, so the object stays on one line.
QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace

QString isoDate(DayNumber day) {
    const CalendarDate date = fromDayNumber(day);
    // Zero padding keeps the fields at fixed widths: year 2024, month 3, day 7 gives 2024-03-07.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

QString readingOutput(const UserDay& user, ReadingFormat format) {
    Reading reading;
    ComputeCyclesFor(reading, user.birth, user.day);
    QStringList toolTips;
    for (int cycle = 0; cycle < 3; ++cycle)
        toolTips << cycleToolTip(cycle, user.shownName, cyclePercent(reading, cycle));

    switch (format) {
    case ReadingFormat::Text:
        return toolTips.join(u'\n') + u'\n';
    case ReadingFormat::Json: {
        QJsonArray cycles;
        for (int cycle = 0; cycle < 3; ++cycle) {
            const int percent = cyclePercent(reading, cycle);
            const int decile = CycleDecile(percent);
            const Flash flash = cycleFlash(decile);
            QJsonObject entry{{QStringLiteral("cycle"), cycleName(cycle)},
                              {QStringLiteral("percent"), percent},
                              {QStringLiteral("step"), decile},
                              {QStringLiteral("icon"), levelIconName(cycle, decile)},
                              {QStringLiteral("flashes"), flash != Flash::None},
                              {QStringLiteral("toolTip"), toolTips.at(cycle)}};
            // The key is left out, not set empty, for a cycle that does not flash, so a reader has
            // to test "flashes" first.
            if (flash != Flash::None)
                entry.insert(QStringLiteral("flashIcon"), flashIconName(flash));
            cycles.append(entry);
        }
        return compact(QJsonObject{{QStringLiteral("date"), isoDate(user.day)},
                                   {QStringLiteral("birthDate"), isoDate(user.birth)},
                                   {QStringLiteral("firstName"), user.shownName},
                                   {QStringLiteral("daysSinceBirth"), reading.DayCount},
                                   {QStringLiteral("cycles"), cycles}});
    }
    case ReadingFormat::Waybar: {
        QStringList levels;
        QJsonArray classes;
        int sum = 0;
        const char* const letters[3] = {"E", "I", "P"};
        for (int cycle = 0; cycle < 3; ++cycle) {
            const int percent = cyclePercent(reading, cycle);
            sum += percent;
            levels << QString::fromLatin1(letters[cycle]) + QString::number(percent);
            switch (cycleFlash(CycleDecile(percent))) {
            case Flash::Happy:
                classes.append(cycleName(cycle) + QStringLiteral("-high"));
                break;
            case Flash::Attention:
                classes.append(cycleName(cycle) + QStringLiteral("-low"));
                break;
            case Flash::None:
                break;
            }
        }
        // Added only when at least one cycle flashes, so one style rule can cover them all;
        // otherwise the array stays empty.
        if (!classes.isEmpty())
            classes.prepend(QStringLiteral("flashing"));
        // The mean of the three levels, for a module's format-icons.
        const int mean = static_cast<int>(std::nearbyint(sum / 3.0));
        // Only the tooltip needs escaping, because it holds the user's name; the text is fixed
        // letters and numbers. Levels 72, 50 and 31 give "E72 I50 P31" and a mean of 153 / 3 = 51.
        // A third of a whole number is never an exact half, so the rounding meets no ties.
        return compact(QJsonObject{{QStringLiteral("text"), levels.join(u' ')},
                                   {QStringLiteral("tooltip"), markupEscaped(toolTips.join(u'\n'))},
                                   {QStringLiteral("class"), classes},
                                   {QStringLiteral("percentage"), mean}});
    }
    }
    return {};
}

} // namespace zentrel
