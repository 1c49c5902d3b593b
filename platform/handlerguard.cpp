#include "platform/handlerguard.h"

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
    QMessageBox::critical(nullptr, caption(), message);
}

} // namespace zentrel
