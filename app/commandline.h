#pragma once

#include <optional>
#include <string>

namespace zentrel {

// The only command line the program knows: --help and --version answer and end before anything starts.
// Any other option is refused, so that a mistyped one does not start a second program in the tray.
struct CommandLineAnswer {
    int exitCode = 0;
    std::string out;
    std::string err;
};

// Nothing when the program is to start as usual.
std::optional<CommandLineAnswer> answerCommandLine(int argc, const char* const* argv);

} // namespace zentrel
