#include "platform/handlerguard.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zentrel::HandlerGuard::setCaption(QStringLiteral("Zentrel  by Malvo"));
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
