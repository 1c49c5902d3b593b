/*
 * Turns the program's arguments into either an answer to print at once or a request to carry out.
 * parseCommandLine lets Qt split the options, then checks in a fixed order: help and version,
 * parse errors, stray arguments, the choice of one output, options without their output, and last
 * the values. The first check that fails stores its answer through mistake and ends the parsing,
 * so the user sees one message at a time. A result without an answer means that the request has
 * passed these checks; whether files exist or a date is valid is not decided here.
 */
#include "app/commandline.h"

#include "app/version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

namespace zentrel {

namespace {

// Repeats by hand what the code holds elsewhere: the formats, the range and default of --months,
// and the exit statuses. A change to any of those has to be made here as well.
const char kUsage[] =
    "Usage: zentrel [--help | --version]\n"
    "       zentrel --reading [--date DATE] [--format text|json|waybar] [--settings FILE]\n"
    "       zentrel --chart FILE.png [--date DATE] [--settings FILE]\n"
    "       zentrel --calendar FILE.ics [--months N] [--date DATE] [--settings FILE]\n"
    "Shows today's biorhythm of the user as three icons in the notification area.\n"
    "It keeps the first name and the birth date in zentrel.ini in the folder it starts in;\n"
    "without that file it opens its Setup page and adds itself to the session's autostart\n"
    "and to a \"Zentrel\" submenu.\n"
    "--reading, --chart and --calendar print or write from that file and end: they need no\n"
    "display, start no tray and leave a running Zentrel alone.\n"
    "\n"
    "  --help             show this text and end\n"
    "  --version          show the version and end\n"
    "  --reading          print the day's reading as the tray's tooltips give it:\n"
    "                       zentrel --reading\n"
    "  --format FORMAT    how --reading prints it: text (one line a cycle), json, or waybar\n"
    "                     (for waybar's custom module, return-type json):\n"
    "                       zentrel --reading --format json\n"
    "  --date DATE        the day to read, or the first day of the chart or the calendar, as\n"
    "                     yyyy-mm-dd or as a date text in the order the Setup page reads\n"
    "                     (default today):\n"
    "                       zentrel --reading --date 2027-03-05\n"
    "  --settings FILE    the settings file to read instead of zentrel.ini in the working\n"
    "                     folder:\n"
    "                       zentrel --reading --settings ~/zentrel/zentrel.ini\n"
    "  --chart FILE       write the month chart of 30 days from DATE as \"Show Me\" draws it,\n"
    "                     a 630 x 430 PNG picture:\n"
    "                       zentrel --chart month.png --date 2027-01-01\n"
    "  --calendar FILE    write an iCalendar file with an all-day event for each best and\n"
    "                     each worst day of each cycle in the coming months:\n"
    "                       zentrel --calendar zentrel.ics\n"
    "  --months N         how many months --calendar covers, 1 to 120 (default 12):\n"
    "                       zentrel --calendar zentrel.ics --months 3\n"
    "\n"
    "Exit status: 0 when done; 1 when a file could not be read or written; 2 for a wrong\n"
    "option or value, a missing settings file or a date that is not valid; 3 when there is\n"
    "no graphical session to start in.\n";

// The message comes without prefix and line end, which are added here. The text goes to err, so
// that out stays empty for a caller that reads the output.
CommandLineAnswer mistake(const QString& message) {
    return CommandLineAnswer{
        exitstatus::kUsage, {}, "zentrel: " + message.toStdString() + "\nTry 'zentrel --help'.\n"};
}

// The argument as it was written that holds the first unknown option Qt names (without its dashes).
QString writtenOption(const QStringList& arguments, const QString& name) {
    // Starts at 1 because argument 0 is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // After a bare "--" nothing counts as an option, so the search ends there.
        if (argument == QLatin1String("--"))
            break;
        // Qt reads the letters after a single dash as separate options, so "-reading" is reported
        // as the unknown option "r"; the search finds the whole argument again for the message. A
        // long name matches alone or with a value, as in "--colour=red".
        if (name.size() == 1 ? (argument.startsWith(u'-') && !argument.startsWith(QLatin1String("--")) &&
                                argument.mid(1).contains(name))
                             : (argument == QLatin1String("--") + name ||
                                argument.startsWith(QLatin1String("--") + name + u'=')))
            return argument;
    }
    // No argument matched: the dashes are put back by the length of the name.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Qt's own words for a missing value, as a line of ours: "missing value after '--date'".
QString ownWords(QString message) {
    // The text goes behind "zentrel: " in mistake, so the full stop and the capital of a sentence
    // are taken off.
    if (message.endsWith(u'.'))
        message.chop(1);
    if (!message.isEmpty())
        message[0] = message.at(0).toLower();
    return message;
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Long options only, each with two dashes; a single dash never starts one.
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption reading(QStringLiteral("reading"));
    // The third argument, the value's name, is what makes an option take a value; the options
    // above have none and are plain switches.
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("FORMAT"));
    const QCommandLineOption date(QStringLiteral("date"), {}, QStringLiteral("DATE"));
    const QCommandLineOption settings(QStringLiteral("settings"), {}, QStringLiteral("FILE"));
    const QCommandLineOption chart(QStringLiteral("chart"), {}, QStringLiteral("FILE"));
    const QCommandLineOption calendar(QStringLiteral("calendar"), {}, QStringLiteral("FILE"));
    const QCommandLineOption months(QStringLiteral("months"), {}, QStringLiteral("N"));
    parser.addOptions({help, version, reading, format, date, settings, chart, calendar, months});
    // The outcome is kept for later instead of acted on here, because the parser still records the
    // options it knows: "--bogus --help" prints the help.
    const bool parsed = parser.parse(arguments);

    ParsedCommandLine result;
    // As before: --help and --version answer whatever else is given, in the order they come.
    for (const QString& name : parser.optionNames()) {
        if (name == QLatin1String("help")) {
            result.answer = CommandLineAnswer{0, kUsage, {}};
            return result;
        }
        if (name == QLatin1String("version")) {
            result.answer = CommandLineAnswer{0, std::string("zentrel ") + kVersion + "\n", {}};
            return result;
        }
    }
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        // An unknown option is named before any other parse error; without one, Qt's own text says
        // what is wrong, such as a missing value.
        result.answer = mistake(
            unknown.isEmpty()
                ? ownWords(parser.errorText())
                : QStringLiteral("unknown option '%1'").arg(writtenOption(arguments, unknown.first())));
        return result;
    }
    // File names come only as option values, so a bare word is a mistake: "--reading today" is
    // refused for "today".
    if (!parser.positionalArguments().isEmpty()) {
        result.answer =
            mistake(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
        return result;
    }

    CommandRequest& request = result.request;
    // Each output that is set overwrites the command and perhaps the file name below, so the count
    // has to be checked before either is used. Repeating the same option counts once.
    int commands = 0;
    if (parser.isSet(reading)) {
        request.command = Command::Reading;
        ++commands;
    }
    if (parser.isSet(chart)) {
        request.command = Command::Chart;
        request.outputFile = parser.value(chart);
        ++commands;
    }
    if (parser.isSet(calendar)) {
        request.command = Command::Calendar;
        request.outputFile = parser.value(calendar);
        ++commands;
    }
    if (commands > 1) {
        result.answer = mistake(QStringLiteral("--reading, --chart and --calendar go one at a time"));
        return result;
    }
    // Qt accepts "--chart=" as an option with an empty value, so the empty name has to be caught
    // here.
    if ((request.command == Command::Chart || request.command == Command::Calendar) &&
        request.outputFile.isEmpty()) {
        result.answer = mistake(QStringLiteral("%1 needs the name of the file to write")
                                    .arg(request.command == Command::Chart ? QLatin1String("--chart")
                                                                           : QLatin1String("--calendar")));
        return result;
    }
    // An option that only shapes an output is no use without it, and never starts the program.
    const auto goesWith = [&](const QCommandLineOption& option, bool allowed, const char* outputs) {
        // An option that is absent passes. Otherwise the answer is stored here and the caller only
        // has to return.
        if (!parser.isSet(option) || allowed)
            return true;
        result.answer =
            mistake(QStringLiteral("--%1 goes with %2").arg(option.names().first(), QLatin1String(outputs)));
        return false;
    };
    const bool any = request.command != Command::Start;
    // The chain stops at the first misplaced option, whose answer stands. It comes before the
    // value checks, so "--months abc" without --calendar is told where --months belongs, not that
    // abc is no number.
    if (!goesWith(format, request.command == Command::Reading, "--reading") ||
        !goesWith(months, request.command == Command::Calendar, "--calendar") ||
        !goesWith(date, any, "--reading, --chart or --calendar") ||
        !goesWith(settings, any, "--reading, --chart or --calendar"))
        return result;

    if (parser.isSet(format)) {
        // Compared exactly, so "JSON" is refused.
        const QString value = parser.value(format);
        if (value == QLatin1String("text"))
            request.format = ReadingFormat::Text;
        else if (value == QLatin1String("json"))
            request.format = ReadingFormat::Json;
        else if (value == QLatin1String("waybar"))
            request.format = ReadingFormat::Waybar;
        else {
            result.answer =
                mistake(QStringLiteral("--format takes text, json or waybar, not '%1'").arg(value));
            return result;
        }
    }
    if (parser.isSet(months)) {
        const QString value = parser.value(months);
        bool number = false;
        // toInt reports failure for a number too large for an int, but accepts a sign, as in "+3";
        // the digit check refuses that. Leading zeros pass: "012" is 12.
        const int n = value.toInt(&number);
        // Digits only: no sign, no blanks.
        const bool digits = !value.isEmpty() && std::all_of(value.begin(), value.end(),
                                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!number || !digits || n < 1 || n > 120) {
            result.answer = mistake(
                QStringLiteral("--months takes a whole number of months from 1 to 120, not '%1'").arg(value));
            return result;
        }
        request.months = n;
    }
    if (parser.isSet(date)) {
        request.date = parser.value(date);
        // An empty date in the request means today, so a blank one given explicitly is refused
        // instead of silently read as today. The day itself is worked out later, because a
        // two-digit year depends on the birth date in the settings file.
        if (request.date.trimmed().isEmpty()) {
            result.answer = mistake(QStringLiteral("--date needs a date, such as 2027-03-05"));
            return result;
        }
    }
    if (parser.isSet(settings)) {
        request.settingsFile = parser.value(settings);
        // Refused for the same reason: an empty name in the request stands for zentrel.ini in the
        // working folder.
        if (request.settingsFile.isEmpty()) {
            result.answer = mistake(QStringLiteral("--settings needs the name of a settings file"));
            return result;
        }
    }
    return result;
}

QStringList programArguments(int argc, const char* const* argv) {
    QStringList arguments;
#ifdef Q_OS_WIN
    int count = 0;
    // On success argc and argv are not used at all; a null result falls through to them below.
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        // The array and its strings are one block, so a single LocalFree releases them, after the
        // strings have been copied.
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace zentrel
