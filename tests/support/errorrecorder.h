#pragma once

#include <QString>
#include <QStringList>

// Stands in for the error box while it lives: every message the handler guard would show is kept here.
class ErrorRecorder {
  public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    const QStringList& messages() const { return m_messages; }
    const QStringList& captions() const { return m_captions; }
    void clear();

  private:
    QStringList m_messages;
    QStringList m_captions;
};
