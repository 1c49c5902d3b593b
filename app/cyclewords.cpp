/*
 * Supplies the wording, icon names and percentage for a cycle number. The names, icon prefixes and
 * tooltip phrases come from one constant table indexed by that number, so the table's row order
 * and the cases in cyclePercent have to agree.
 */
#include "app/cyclewords.h"

namespace zentrel {

namespace {

struct CycleText {
    const char* name;
    const char* iconPrefix;
    const char* opening;
    const char* ending;
};

// The openings end in a blank and the endings begin with one, since cycleToolTip joins the pieces
// without adding any there.
constexpr CycleText kCycles[3] = {
    {"emotional", "emotio", "Dear ", " % of your emotional power"},
    {"intellectual", "intel", "Hello ", " % of your intellectual power"},
    {"physical", "physiq", "Well ", " % of your physical power"},
};

} // namespace

// The cycle must be 0, 1 or 2, as the table is indexed without a range check.
QString cycleName(int cycle) {
    return QString::fromLatin1(kCycles[cycle].name);
}

int cyclePercent(const Reading& reading, int cycle) {
    switch (cycle) {
    case 0:
        return reading.EmotionalPercent;
    case 1:
        return reading.IntellectualPercent;
    default:
        return reading.PhysicalPercent;
    }
}

QString levelIconName(int cycle, int decile) {
    return QString::fromLatin1(kCycles[cycle].iconPrefix) + QString::number(decile);
}

QString flashIconName(Flash flash) {
    switch (flash) {
    case Flash::Happy:
        return QStringLiteral("happy");
    case Flash::Attention:
        return QStringLiteral("attenti");
    case Flash::None:
        break;
    }
    return {};
}

QString cycleToolTip(int cycle, const QString& shownName, int percent) {
    return QString::fromLatin1(kCycles[cycle].opening) + shownName + QStringLiteral(", you have ") +
           QString::number(percent) + QString::fromLatin1(kCycles[cycle].ending);
}

} // namespace zentrel
