#include "platform/handlerguard.h"

#include "platform/windowhints.h"

#include <QApplication>
#include <QMessageBox>

namespace zentrel {

HandlerGuard::HandlerGuard(QString caption, Presenter presenter)
    : m_caption(std::move(caption)), m_presenter(std::move(presenter)) {}

void HandlerGuard::run(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const std::exception& error) {
        report(error);
    }
}

void HandlerGuard::report(const std::exception& error) const {
    const QString message = QString::fromUtf8(error.what()) + u'.';
    if (m_presenter) {
        m_presenter(m_caption, message);
        return;
    }
    // Over the window the user works in, and on top: the program's windows stay on top of others.
    QMessageBox box(QMessageBox::Critical, m_caption, message, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Modal to the window it covers only, so that the tray icons still answer clicks while it is open.
    box.setWindowModality(Qt::WindowModal);
    keepOffTaskbar(&box);
    box.exec();
}

} // namespace zentrel
