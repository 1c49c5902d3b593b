#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace zentrel {

// Qt's XEmbed tray icon acts on the press of a button, so that pressing on the icon and letting go
// elsewhere still opens a window, and shows its tooltip as rich text, so that a first name with markup
// in it changes the tooltip's look. Installed on the application, this filter holds back the presses
// that Qt's icon widgets receive and hands one on only when the same button is released over the icon
// it was pressed on, and shows each tooltip as the text it is.
class XEmbedIconFilter : public QObject {
    Q_OBJECT

  public:
    // The object name of Qt's XEmbed icon widget, the one kind of widget the filter acts on.
    static const QString kIconWidgetName;

    // Installs the application's one filter, on first use; it lives as long as the application.
    static void install();

    // Rich text that a label shows as exactly this text, on one line, as it shows the plain text.
    static QString literalMarkup(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit XEmbedIconFilter(QObject* parent);

    bool mouseButton(QWidget* icon, QEvent* event);
    bool toolTip(QWidget* icon, QEvent* event);

    QPointer<QWidget> m_pressed;
    Qt::MouseButton m_button = Qt::NoButton;
};

} // namespace zentrel
