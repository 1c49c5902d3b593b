#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace zentrel {

// The program's own pictures, looked up by name without regard to letter case.
class IconLibrary {
  public:
    // A 32 x 32 icon resource: "EMOTIO7", "happy", "1MAINICON", ...
    static QIcon icon(const QString& name);
    static QImage image(const QString& name);
    // A picture of the windows: backgrounds, emblems, glyphs.
    static QImage picture(const QString& name);

  private:
    static QString path(const QString& folder, const QString& name);
};

} // namespace zentrel
