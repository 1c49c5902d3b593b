#pragma once

#include "install/progman.h"

namespace zentrel {

// Program Manager's DDE command interface on Windows: a conversation with the service "progman" and an
// empty topic (or, where nothing answers that, the topic "PROGMAN"), each command an execute transaction
// in the plain-text format, not waited for.
class DdeTransport final : public GroupTransport {
  public:
    // Program Manager takes command texts of at most 255 characters: a longer one is not handed over
    // rather than cut.
    static constexpr int kLongestCommand = 255;

    DdeTransport() = default;
    ~DdeTransport() override;
    DdeTransport(const DdeTransport&) = delete;
    DdeTransport& operator=(const DdeTransport&) = delete;

    bool open() override;
    bool execute(const QString& command) override;
    void close() override;

  private:
    bool connect(const wchar_t* topicName);
    bool connectAnyTopic();

    unsigned long m_instance = 0;
    void* m_conversation = nullptr;
};

} // namespace zentrel
