#include "ui/controls.h"

#include "platform/iconlibrary.h"

#include <QLabel>
#include <QPixmap>

namespace zentrel {

QFont tableFont(const QString& family, int pixelSize, bool bold, bool underline) {
    // The windows' sans-serif face; fontconfig would pick a wider one, and the six tabs would not fit.
    // Qt keeps a substitute once however often it is given.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont timesFont(int pixelSize, bool bold, bool underline) {
    return tableFont(QStringLiteral("Times New Roman"), pixelSize, bold, underline);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QFont& font, const QColor& textColour, const QColor& background, LabelSize size) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, textColour);
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    if (size == LabelSize::Automatic)
        label->resize(label->size().expandedTo(label->sizeHint()));
    return label;
}

QLabel* makePicture(QWidget* parent, const char* name, const QString& picture, const QRect& geometry,
                    bool stretch) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(geometry);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setScaledContents(stretch);
    image->setPixmap(QPixmap::fromImage(IconLibrary::picture(picture)));
    return image;
}

} // namespace zentrel
