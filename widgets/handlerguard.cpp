/*
 * Runs a handler and hands the text of a caught std::exception, with a full stop added, to the
 * presenter under the stored caption.
 */
#include "widgets/handlerguard.h"

namespace zentrel {

HandlerGuard::HandlerGuard(QString caption, Presenter presenter)
    : m_caption(std::move(caption)), m_presenter(std::move(presenter)) {}

void HandlerGuard::run(const std::function<void()>& handler) const {
    try {
        // Exceptions not derived from std::exception pass on to the caller.
        handler();
    } catch (const std::exception& error) {
        report(error);
    }
}

void HandlerGuard::report(const std::exception& error) const {
    m_presenter(m_caption, QString::fromUtf8(error.what()) + u'.');
}

} // namespace zentrel
