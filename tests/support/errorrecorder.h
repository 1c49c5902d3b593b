#pragma once

#include "widgets/handlerguard.h"

#include <QString>
#include <QStringList>

// Stands in for the error box: every message a guard with this presenter would show is kept here.
class ErrorRecorder {
  public:
    ErrorRecorder() = default;
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    // For a guard of the test's own, or for the program's; the recorder must outlive it.
    zentrel::HandlerGuard::Presenter presenter();

    const QStringList& messages() const { return m_messages; }
    const QStringList& captions() const { return m_captions; }
    void clear();

  private:
    QStringList m_messages;
    QStringList m_captions;
};
