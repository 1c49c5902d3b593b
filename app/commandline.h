#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace zentrel {

// What the program ends with besides 0.
namespace exitstatus {
// A file could not be read or written, or the session's instance did not answer.
inline constexpr int kFailure = 1;
// A wrong option or value, a missing settings file or a date that is not valid.
inline constexpr int kUsage = 2;
// No display to show the tray and the windows on.
inline constexpr int kNoGraphicalSession = 3;
} // namespace exitstatus

// What the program prints and the status it ends with, for a run that ends without starting the tray.
struct CommandLineAnswer {
    int exitCode = 0;
    std::string out;
    std::string err;
};

// The outputs of the command line: each prints or writes from the settings file and ends, with no
// display, no tray and no word to a running instance. Start is the program itself, which takes no
// arguments.
enum class Command { Start, Reading, Chart, Calendar };
enum class ReadingFormat { Text, Json, Waybar };

struct CommandRequest {
    Command command = Command::Start;
    // The day to read, or the chart's or calendar's first day: today when empty.
    QString date;
    ReadingFormat format = ReadingFormat::Text;
    // zentrel.ini in the working folder when empty.
    QString settingsFile;
    // The picture or the calendar to write.
    QString outputFile;
    int months = 12;
};

// Either the answer to give at once (--help, --version, a wrong option or value) or the request to carry
// out. The arguments include the program's name first, as argv has it.
struct ParsedCommandLine {
    std::optional<CommandLineAnswer> answer;
    CommandRequest request;
};
ParsedCommandLine parseCommandLine(const QStringList& arguments);

// The arguments as the program was given them (on Windows the wide command line, so that a file name
// outside the ANSI code page stays whole).
QStringList programArguments(int argc, const char* const* argv);

} // namespace zentrel
