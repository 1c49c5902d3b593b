#pragma once

#include "model/reading.h"

#include <QString>

namespace zentrel {

// The tray's words and pictures for the three cycles, emotional, intellectual and physical in that order
// (0, 1, 2): the tray icons, the command line's reading and the calendar file all take them from here.
QString cycleName(int cycle);

// The level of a cycle in the shared reading.
int cyclePercent(const Reading& reading, int cycle);

// "emotio0" to "emotio10", "intel…", "physiq…": the icon of a cycle's decile.
QString levelIconName(int cycle, int decile);

// "happy" or "attenti", the icon a flashing cycle alternates with; empty for Flash::None.
QString flashIconName(Flash flash);

// "Dear Anna, you have 72 % of your emotional power", and likewise "Hello …" and "Well …", for the first
// name as the tray shows it; the tray keeps the first 62 characters.
QString cycleToolTip(int cycle, const QString& shownName, int percent);

} // namespace zentrel
