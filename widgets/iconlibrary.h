#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace zentrel {

// The program's own pictures, looked up by name without regard to letter case.
class IconLibrary {
  public:
    // The sizes panels ask for; every tray picture is drawn at each of them.
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64};

    // An icon resource at every size, so that a tray takes the picture drawn for the size it shows:
    // "EMOTIO7", "happy", "1MAINICON", ... Each call reads its pictures anew when they are first painted:
    // keep the icon to show it again.
    static QIcon icon(const QString& name);
    // One picture of an icon resource; 32 x 32 unless another of the sizes is asked for.
    static QImage image(const QString& name, int size = 32);
    // A picture of the windows: backgrounds, emblems, glyphs.
    static QImage picture(const QString& name);

  private:
    static QString path(const QString& folder, const QString& name);
};

} // namespace zentrel
