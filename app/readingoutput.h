#pragma once

#include "app/commandline.h"
#include "model/calendardate.h"

#include <QString>

namespace zentrel {

// A user's day as the command line reads it: the first name as the tray shows it, the birth date and the
// day, both converted.
struct UserDay {
    QString shownName;
    DayNumber birth = 0;
    DayNumber day = 0;
};

// The day's reading as --reading prints it, from the shared reading's computation and the tray's words:
// text, the three tooltips one a line; json, one object with the date, the name, the days since birth
// and each cycle's percent, step, icon and flashing; waybar, the object waybar's custom module reads.
// Each ends with a line end.
QString readingOutput(const UserDay& user, ReadingFormat format);

// yyyy-mm-dd.
QString isoDate(DayNumber day);

} // namespace zentrel
