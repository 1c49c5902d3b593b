#pragma once

#include <QString>

namespace zentrel {

// The face the windows' "MS Sans Serif" is drawn in: Windows has that face (Wine too); elsewhere the
// program substitutes Liberation Sans for it.
inline QString windowsSansFace() {
#ifdef Q_OS_WIN
    return QStringLiteral("MS Sans Serif");
#else
    return QStringLiteral("Liberation Sans");
#endif
}

} // namespace zentrel
