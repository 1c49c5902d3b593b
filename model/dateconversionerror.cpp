#include "model/dateconversionerror.h"

namespace zentrel {

DateConversionError::DateConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid date"), m_text(text) {}

} // namespace zentrel
