#include "errorrecorder.h"

#include "platform/handlerguard.h"

ErrorRecorder::ErrorRecorder() {
    zentrel::HandlerGuard::setPresenter([this](const QString& caption, const QString& message) {
        m_captions.append(caption);
        m_messages.append(message);
    });
}

ErrorRecorder::~ErrorRecorder() {
    zentrel::HandlerGuard::setPresenter({});
}

void ErrorRecorder::clear() {
    m_messages.clear();
    m_captions.clear();
}
