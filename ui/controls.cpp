#include "ui/controls.h"

#include "widgets/iconlibrary.h"

#include <QLabel>
#include <QPixmap>

namespace zentrel {

namespace {

// Most pictures lie on pages the user may never open: each is read from the resources when its label is
// first shown or painted, so that opening the window costs only the pictures of the page it shows.
class PictureLabel final : public QLabel {
  public:
    PictureLabel(const QString& picture, QWidget* parent) : QLabel(parent), m_picture(picture) {}

  protected:
    void showEvent(QShowEvent* event) override {
        load();
        QLabel::showEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        load();
        QLabel::paintEvent(event);
    }

  private:
    void load() {
        if (m_picture.isEmpty())
            return;
        setPixmap(QPixmap::fromImage(IconLibrary::picture(m_picture)));
        m_picture.clear();
    }

    QString m_picture;
};

// A label that grows to its text where this system's face needs more room. It measures its text when it is
// first shown, as measuring loads the face at that size, and most labels lie on pages the user may never
// open.
class FittingLabel final : public QLabel {
  public:
    FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

  protected:
    void showEvent(QShowEvent* event) override {
        if (!m_fitted) {
            m_fitted = true;
            resize(size().expandedTo(sizeHint()));
        }
        QLabel::showEvent(event);
    }

  private:
    bool m_fitted = false;
};

} // namespace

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
    QLabel* label = size == LabelSize::Automatic ? new FittingLabel(text, parent) : new QLabel(text, parent);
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
    return label;
}

QLabel* makePicture(QWidget* parent, const char* name, const QString& picture, const QRect& geometry,
                    bool stretch) {
    auto* image = new PictureLabel(picture, parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(geometry);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setScaledContents(stretch);
    return image;
}

} // namespace zentrel
