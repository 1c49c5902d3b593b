#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace zentrel {

// The colours the window tables name.
namespace colour {
inline const QColor red{255, 0, 0};
inline const QColor yellow{255, 255, 0};
inline const QColor lime{0, 255, 0};
inline const QColor aqua{0, 255, 255};
inline const QColor blue{0, 0, 255};
inline const QColor green{0, 128, 0};
inline const QColor silver{192, 192, 192};
inline const QColor white{255, 255, 255};
inline const QColor black{0, 0, 0};
} // namespace colour

// A font of the tables: the family by its name (fontconfig finds the metric-compatible face) and the
// character height in pixels. Every font of the windows is made here, so that the program and the tests
// see the same faces.
QFont tableFont(const QString& family, int pixelSize, bool bold = false, bool underline = false);
QFont timesFont(int pixelSize, bool bold = false, bool underline = false);

enum class LabelSize {
    // Sized to its text: the table's size, grown where this system's face needs more room.
    Automatic,
    // The table's size, cutting off what does not fit.
    Fixed,
};

// A label without word wrap; transparent unless given a background colour.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QFont& font, const QColor& textColour, const QColor& background = QColor(),
                  LabelSize size = LabelSize::Automatic);

// A picture of the program's resources, stretched to the control or drawn at its own size.
QLabel* makePicture(QWidget* parent, const char* name, const QString& picture, const QRect& geometry,
                    bool stretch);

} // namespace zentrel
