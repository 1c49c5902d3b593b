/*
 * Looks through the arguments in order and lets the first one that starts with a dash decide: a
 * known option gives text for standard output and status 0, any other an error text and status 2.
 * Without such an argument the result is empty and the program starts.
 */
#include "app/commandline.h"

#include "app/version.h"

#include <string_view>

namespace zentrel {

std::optional<CommandLineAnswer> answerCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            return CommandLineAnswer{
                0,
                "Usage: zentrel [--help | --version]\n"
                "Shows today's biorhythm of the user as three icons in the notification "
                "area.\n"
                "It keeps the first name and the birth date in zentrel.ini in the folder "
                "it starts in;\n"
                "without that file it opens its Setup page and adds itself to the "
                "session's autostart\n"
                "and to a \"Zentrel\" submenu.\n"
                "\n"
                "  --help     show this text and end\n"
                "  --version  show the version and end\n",
                {}};
        }
        if (argument == "--version")
            return CommandLineAnswer{0, std::string("zentrel ") + kVersion + "\n", {}};
        // A lone dash, -h or --help=x ends here too, while a word without a leading dash is passed
        // over.
        if (argument.starts_with('-')) {
            return CommandLineAnswer{
                2, {}, "zentrel: unknown option '" + std::string(argument) + "'\nTry 'zentrel --help'.\n"};
        }
    }
    return std::nullopt;
}

} // namespace zentrel
