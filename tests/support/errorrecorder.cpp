/*
 * Keeps the caption and message of each presented error in step, clearing both together.
 */
#include "errorrecorder.h"

zentrel::HandlerGuard::Presenter ErrorRecorder::presenter() {
    return [this](const QString& caption, const QString& message) {
        m_captions.append(caption);
        m_messages.append(message);
    };
}

void ErrorRecorder::clear() {
    m_messages.clear();
    m_captions.clear();
}
