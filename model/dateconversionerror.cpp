#include "model/dateconversionerror.h"

namespace zentrel {

namespace {

std::string message(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 24);
    out += '\'';
    out += text;
    out += "' is not a valid date";
    return out;
}

} // namespace

DateConversionError::DateConversionError(std::string_view text)
    : std::runtime_error(message(text)), m_text(text) {}

} // namespace zentrel
