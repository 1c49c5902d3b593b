// The floor that Qt itself sets: a program that does nothing but show three tray icons.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <array>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::array<QSystemTrayIcon, 3> icons;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (QSystemTrayIcon& icon : icons) {
        icon.setIcon(QIcon(QPixmap::fromImage(picture)));
        icon.setToolTip(QStringLiteral("floor"));
        icon.show();
    }
    return QApplication::exec();
}
