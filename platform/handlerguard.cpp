#include "platform/handlerguard.h"

#include <QApplication>
#include <QMessageBox>

namespace zentrel {

namespace {

QString& storedCaption() {
    static QString caption;
    return caption;
}

HandlerGuard::Presenter& storedPresenter() {
    static HandlerGuard::Presenter presenter;
    return presenter;
}

} // namespace

void HandlerGuard::setCaption(const QString& caption) {
    storedCaption() = caption;
}

QString HandlerGuard::caption() {
    return storedCaption();
}

void HandlerGuard::setPresenter(Presenter presenter) {
    storedPresenter() = std::move(presenter);
}

void HandlerGuard::run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        report(error);
    }
}

void HandlerGuard::report(const std::exception& error) {
    const QString message = QString::fromUtf8(error.what()) + u'.';
    if (const Presenter& presenter = storedPresenter()) {
        presenter(caption(), message);
        return;
    }
    // Over the window the user works in, and on top: the program's windows stay on top of others.
    QMessageBox box(QMessageBox::Critical, caption(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace zentrel
