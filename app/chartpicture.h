#pragma once

#include "ui/session.h"

#include <QImage>
#include <QString>

namespace zentrel {

// The month chart as "Show Me" draws it: a main window of its own, never on the screen, given the first
// name and the birth date as the start-up gives them and the first day in the Details page's field, goes
// into the chart layout, and its 630 x 430 client area, labels, buttons and curves, is the picture. A
// date that is not valid throws the conversion error, as Show Me raises it.
QImage chartPicture(Session& session, const QString& firstName, const QString& birthDate,
                    const QString& firstDay);

} // namespace zentrel
