/*
 * Replaces Qt's own tooltips with balloons for one window's controls. An event filter on the whole
 * application catches each tooltip request; showHint then sizes, places and shows the single
 * balloon window, which is reused for every hint. m_control remembers whose hint is up, so that
 * the filter can hide the balloon when that control is left, hidden or repainted.
 */
#include "widgets/balloonhint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace zentrel {

// The balloon itself: a rounded box in the hint colours with a solid shadow below and to the right.
class BalloonWindow : public QWidget {
  public:
    BalloonWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("BalloonHint1"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFont(QToolTip::font());
        // The document does not follow the widget's font, so it is given the font set just before.
        m_document.setDefaultFont(font());
    }

    void setText(const QString& text, int maxWidth) {
        m_text = text;
        m_document.setPlainText(text);
        // A width of -1 turns wrapping off, so idealWidth() gives the natural width. With a limit
        // of 480, a text 300 wide stays as it is and one 600 wide is wrapped at 480.
        m_document.setTextWidth(-1);
        if (m_document.idealWidth() > maxWidth)
            m_document.setTextWidth(maxWidth);
        const QSize textSize = m_document.size().toSize();
        // A document of 100 by 20 gives a window of 120 by 40. The resize must come before
        // shape(), which works from the window's current size.
        resize(textSize.width() + 2 * kPadding + TBalloonHint::kShadowDepth,
               textSize.height() + 2 * kPadding + TBalloonHint::kShadowDepth);
        // The window takes the balloon's shape, so that it needs no compositor to look round.
        const QPainterPath outline = shape();
        setMask(QRegion(outline.toFillPolygon().toPolygon()) +
                QRegion(outline.translated(TBalloonHint::kShadowDepth, TBalloonHint::kShadowDepth)
                            .toFillPolygon()
                            .toPolygon()));
        update();
    }
    QString text() const { return m_text; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPainterPath outline = shape();
        // A dithered shadow, as the balloons of the old desktop had.
        p.fillRect(rect(), QColor(128, 128, 128));
        // The shadow is painted before the box, which then covers all of it but the strip at the
        // right and below.
        p.fillPath(outline.translated(TBalloonHint::kShadowDepth, TBalloonHint::kShadowDepth),
                   QBrush(Qt::black, Qt::Dense4Pattern));
        const QPalette colours = QToolTip::palette();
        p.fillPath(outline, colours.color(QPalette::ToolTipBase));
        p.setPen(colours.color(QPalette::ToolTipText));
        p.drawPath(outline);
        p.translate(kPadding, kPadding);
        m_document.drawContents(&p);
    }

  private:
    // Leaves room for the shadow and one pixel for the outline's pen: in a window of 120 by 40 the
    // box is 111 by 31, and moved by the shadow's depth of 8 it ends at (119, 39).
    QPainterPath shape() const {
        QPainterPath outline;
        outline.addRoundedRect(
            QRectF(0, 0, width() - TBalloonHint::kShadowDepth - 1, height() - TBalloonHint::kShadowDepth - 1),
            kRadius, kRadius);
        return outline;
    }

    static constexpr int kPadding = 6;
    static constexpr int kRadius = 8;
    QTextDocument m_document;
    QString m_text;
};

// The owner deletes this object as its QObject child; the balloon has no parent widget and belongs
// to m_window.
TBalloonHint::TBalloonHint(QWidget* owner)
    : QObject(owner), m_window(std::make_unique<BalloonWindow>()), m_owner(owner) {
    qApp->installEventFilter(this);
}

TBalloonHint::~TBalloonHint() {
    // The filter must be off before the members go: m_control is destroyed before m_window, and
    // destroying a visible balloon still sends events. qApp is null once the application object is
    // gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget* TBalloonHint::balloon() const {
    return m_window->isVisible() ? m_window.get() : nullptr;
}

void TBalloonHint::showHint(QWidget* control, const QPoint& globalPointer) {
    const QScreen* screen = control->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    m_window->setText(control->toolTip(), area.width() / 4);
    // Above and to the right of the pointer, kept on the screen.
    QPoint place(globalPointer.x() + 4, globalPointer.y() - m_window->height() - 2);
    place.setX(std::min(place.x(), area.right() - m_window->width()));
    place.setY(std::max(place.y(), area.top()));
    m_window->move(place);
    m_control = control;
    m_window->show();
    m_window->raise();
}

void TBalloonHint::hideHint() {
    m_control = nullptr;
    m_window->hide();
}

// Returning true keeps the tooltip event from Qt, which would otherwise show its own hint; the
// events that merely hide the balloon return false and go on to their targets.
bool TBalloonHint::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || !m_owner->isAncestorOf(control))
            return false;
        // A control whose hint is switched off shows none at all, nor any of its parts (a tab's own).
        if (control->property(noBalloonProperty).toBool())
            return true;
        // Left unhandled, so that Qt can offer the request to the parent, whose hint may then
        // show.
        if (control->toolTip().isEmpty())
            return false;
        showHint(control, static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        hideHint();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::Paint:
        // The filter sees the whole application's events, so other widgets' repaints, the
        // balloon's own included, must not hide it. The QPointer is null once the control is
        // deleted.
        if (m_control && watched == m_control.data())
            hideHint();
        break;
    default:
        break;
    }
    return false;
}

} // namespace zentrel
