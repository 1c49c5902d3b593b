#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zentrel {

// Raised when a date text does not name a valid date. The handler guard shows what() with a full stop.
class DateConversionError : public std::runtime_error {
  public:
    explicit DateConversionError(std::string_view text);
    const std::string& text() const { return m_text; }

  private:
    std::string m_text;
};

} // namespace zentrel
