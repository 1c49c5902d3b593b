#include "widgets/iconlibrary.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <utility>

namespace zentrel {

namespace {

// The pictures of one icon at every size they are drawn for. A size between two of them (a 28-pixel
// tray slot at a scale of 1.25) gets the largest picture that fits, centred on whole pixels: a sharp
// picture with a small margin, never a larger one smoothed down into a blur. Each picture is read from
// the resources when a size first takes it: an XEmbed tray shows one size, and many icons never show.
class DrawnSizesEngine final : public QIconEngine {
  public:
    explicit DrawnSizesEngine(QString name) : m_name(std::move(name)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const QPixmap& picture = fitting(size);
        if (picture.size() == size)
            return picture;
        QPixmap canvas(size);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.drawPixmap((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2,
                           picture);
        return canvas;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), shown);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : IconLibrary::kSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new DrawnSizesEngine(*this); }
    QString key() const override { return QStringLiteral("zentrel-drawn-sizes"); }

  private:
    // The largest picture no larger than the size, or the smallest when none is.
    const QPixmap& fitting(const QSize& size) {
        std::size_t best = 0;
        for (std::size_t i = 0; i < m_pictures.size(); ++i) {
            if (IconLibrary::kSizes[i] <= size.width() && IconLibrary::kSizes[i] <= size.height())
                best = i;
        }
        QPixmap& picture = m_pictures[best];
        if (picture.isNull())
            picture = QPixmap::fromImage(IconLibrary::image(m_name, IconLibrary::kSizes[best]));
        return picture;
    }

    QString m_name;
    std::array<QPixmap, std::size(IconLibrary::kSizes)> m_pictures;
};

} // namespace

QString IconLibrary::path(const QString& folder, const QString& name) {
    return QStringLiteral(":/%1/%2.png").arg(folder, name.toLower());
}

QImage IconLibrary::image(const QString& name, int size) {
    const QString folder = size == 32 ? QStringLiteral("icons") : QStringLiteral("icons/%1").arg(size);
    return QImage(path(folder, name));
}

QIcon IconLibrary::icon(const QString& name) {
    return QIcon(new DrawnSizesEngine(name.toLower()));
}

QImage IconLibrary::picture(const QString& name) {
    return QImage(path(QStringLiteral("pictures"), name));
}

} // namespace zentrel
