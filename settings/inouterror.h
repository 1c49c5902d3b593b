#pragma once

#include <stdexcept>
#include <string>

namespace zentrel {

// Raised when an operation on the settings file fails; what() carries the system's reason.
class InOutError : public std::runtime_error {
  public:
    explicit InOutError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zentrel
