#include "widgets/fixedstyle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace zentrel {

namespace {

constexpr const char* kRoleProperty = "zentrelWindowRole";

QAccessible::Role accessibleRole(WindowRole role) {
    return role == WindowRole::Dialog ? QAccessible::Dialog : QAccessible::Window;
}

// A window as screen readers meet it: named by its caption unless it was given a name of its own. Qt
// 6.4 and 6.8 name a top-level widget so themselves; Qt 6.11 leaves its name empty.
class WindowAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = widget()->windowTitle();
        return text;
    }
};

// A top-level QWidget is a "client" (filler) to screen readers; the windows that say what they are get
// that role, and a window's name is its caption.
QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QVariant role = widget->property(kRoleProperty);
    if (!widget->isWindow() || !role.isValid())
        return nullptr;
    return new WindowAccessible(widget, accessibleRole(static_cast<WindowRole>(role.toInt())));
}

// The style's light palette, as the windows are drawn on a desktop without a theme. Every colour is
// given for every group, so that none falls back to the desktop's; the style's own standard palette
// would follow a dark desktop.
QPalette lightPalette() {
    QPalette palette;
    const auto all = [&palette](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::All, role, colour);
    };
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor face(0xef, 0xef, 0xef);
    all(QPalette::WindowText, black);
    all(QPalette::Button, face);
    all(QPalette::Light, white);
    all(QPalette::Midlight, QColor(0xca, 0xca, 0xca));
    all(QPalette::Dark, QColor(0x9f, 0x9f, 0x9f));
    all(QPalette::Mid, QColor(0xb8, 0xb8, 0xb8));
    all(QPalette::Text, black);
    all(QPalette::BrightText, white);
    all(QPalette::ButtonText, black);
    all(QPalette::Base, white);
    all(QPalette::Window, face);
    all(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    all(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    all(QPalette::HighlightedText, white);
    all(QPalette::Link, QColor(0, 0, 255));
    all(QPalette::LinkVisited, QColor(255, 0, 255));
    all(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7));
    all(QPalette::NoRole, black);
    all(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    all(QPalette::ToolTipText, black);
    all(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    const QColor disabledText(0xbe, 0xbe, 0xbe);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    palette.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0xb1, 0xb1, 0xb1));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    return palette;
}

} // namespace

void useFixedStyle() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // For the whole program and for the kinds of widget that a platform theme colours apart.
    const QPalette light = lightPalette();
    QApplication::setPalette(light);
    for (const char* kind : {"QAbstractButton", "QToolButton", "QCheckBox", "QRadioButton", "QHeaderView",
                             "QAbstractItemView", "QMessageBoxLabel", "QTabBar", "QLabel", "QGroupBox",
                             "QMenu", "QMenuBar", "QTextEdit", "QTextControl", "QLineEdit", "QComboBox"})
        QApplication::setPalette(light, kind);
}

void setAccessibleWindowRole(QWidget* window, WindowRole role) {
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    (void)installed;
    window->setProperty(kRoleProperty, int(role));
    // Qt may have made the window's accessible object already, before it had a role to give (Qt 6.8 does
    // as soon as the caption is set); that one goes, and the next is made with the role.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window);
    if (made && made->role() != accessibleRole(role))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace zentrel
