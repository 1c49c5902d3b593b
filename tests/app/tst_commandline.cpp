/*
 * Checks the command line from parsing to the files it writes, with the running program as the
 * measure for its readings and charts. Parser tests look at parseCommandLine alone; those that run
 * a command pass arguments through requestOf and runCommand, with zentrel.ini in a temporary
 * working directory and a FixedClock for today. Where the two are compared, ProgramFixture starts
 * the program on the same settings, and its tooltips, icons, meters, chart and lists supply the
 * expected values. File names are mostly relative, so the fixture or TempWorkingDir must outlive
 * the run.
 */
#include "app/calendarfile.h"
#include "app/commandline.h"
#include "app/commandrun.h"
#include "app/cyclewords.h"
#include "tray/trayicon.h"
#include "ui/setuppage.h"
#include "widgets/maskedit.h"
#include "widgets/neatometer.h"

#include "programfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace zentrel;

namespace {

// The program's own name goes first, as in the arguments a process receives. A line that is
// answered instead of run leaves just a warning in the log; the request comes back all the same,
// and the caller's comparisons decide.
CommandRequest requestOf(const QStringList& arguments) {
    const ParsedCommandLine parsed = parseCommandLine(QStringList{QStringLiteral("zentrel")} + arguments);
    if (parsed.answer)
        qWarning("the command line was answered: %s", parsed.answer->err.c_str());
    return parsed.request;
}

QString outOf(const CommandLineAnswer& answer) {
    return QString::fromStdString(answer.out);
}

// The tray's three tooltips as the program shows them.
QStringList trayToolTips(ProgramFixture& f) {
    return {f.form1().TrayIcon21()->ToolTip(), f.form1().TrayIcon22()->ToolTip(),
            f.form1().TrayIcon23()->ToolTip()};
}

// The percent a tray tooltip gives: "…, you have 72 % of …".
int percentIn(const QString& toolTip) {
    // The words after the number are part of the pattern, so a tooltip cut off in the middle of
    // "100" gives -1 rather than 10. A missing percent gives -1 too, which cannot be taken for 0
    // %.
    static const QRegularExpression number(QStringLiteral(", you have (\\d+) % of "));
    const QRegularExpressionMatch match = number.match(toolTip);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The "&" has to go first: done last, it would also hit the "&" of the new "&lt;" and turn it into
// "&amp;lt;". "Tom & <b>" becomes "Tom &amp; &lt;b&gt;".
QString markupEscaped(QString text) {
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

} // namespace

// Qt Test calls the private slots one after another. Before a slot that has a partner named with
// _data, it calls that partner to fill a table; the slot then runs once for each row and fetches
// the columns by name. A new test runs only if its slot is declared here.
class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void readingIsTheTrays_data();
    void readingIsTheTrays();
    void readingFailures_data();
    void readingFailures();
    void chartIsShowMe();
    void unwritableOutput_data();
    void unwritableOutput();
    void foldsAndEscapes_data();
    void foldsAndEscapes();
    void calendarUidsStayTheSame();
    void calendarReadsBackAsTheChartLists_data();
    void calendarReadsBackAsTheChartLists();
};

// Options left out must come back as their defaults: text format, empty texts and 12 months. QTEST
// needs the value and the column to be of the same type, so the enums are cast to int both here
// and in parses().
void TestCommandLine::parses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("months");
    const int text = int(ReadingFormat::Text);
    QTest::newRow("start") << QStringList{} << int(Command::Start) << text << QString() << QString()
                           << QString() << 12;
    QTest::newRow("reading") << QStringList{"--reading"} << int(Command::Reading) << text << QString()
                             << QString() << QString() << 12;
    QTest::newRow("reading json, date, settings")
        << QStringList{"--reading", "--format", "json", "--date", "2027-03-05", "--settings", "/tmp/z.ini"}
        << int(Command::Reading) << int(ReadingFormat::Json) << "2027-03-05"
        << "/tmp/z.ini" << QString() << 12;
    // An option may stand before the command it belongs to, and its value may be joined to it with
    // "=".
    QTest::newRow("waybar with =") << QStringList{"--format=waybar", "--reading"} << int(Command::Reading)
                                   << int(ReadingFormat::Waybar) << QString() << QString() << QString() << 12;
    // The date stays the text that was typed: the parser passes it on unjudged, and runCommand
    // refuses a bad one, as readingFailures() checks.
    QTest::newRow("chart") << QStringList{"--chart", "month.png", "--date", "01/01/27"} << int(Command::Chart)
                           << text << "01/01/27" << QString() << "month.png" << 12;
    QTest::newRow("calendar") << QStringList{"--calendar", "z.ics"} << int(Command::Calendar) << text
                              << QString() << QString() << "z.ics" << 12;
    // 1 and, in the next row, 120 are the ends of the accepted range; refuses_data() has 0 and 121
    // just outside it.
    QTest::newRow("calendar 1 month")
        << QStringList{"--calendar", "z.ics", "--months", "1"} << int(Command::Calendar) << text << QString()
        << QString() << "z.ics" << 1;
    QTest::newRow("calendar 120 months")
        << QStringList{"--months=120", "--calendar=z.ics"} << int(Command::Calendar) << text << QString()
        << QString() << "z.ics" << 120;
}

void TestCommandLine::parses() {
    QFETCH(QStringList, arguments);
    const ParsedCommandLine parsed = parseCommandLine(QStringList{QStringLiteral("zentrel")} + arguments);
    // The message is worked out on success as well, when answer is empty, so it must test answer
    // before reading from it.
    QVERIFY2(!parsed.answer, parsed.answer ? parsed.answer->err.c_str() : "");
    QTEST(int(parsed.request.command), "command");
    QTEST(int(parsed.request.format), "format");
    QTEST(parsed.request.date, "date");
    QTEST(parsed.request.settingsFile, "settings");
    QTEST(parsed.request.outputFile, "file");
    QTEST(parsed.request.months, "months");
}

// The out column is how the standard output must begin and err a part of the error output; where
// either is empty, nothing may be printed there. Help and version are answers with status 0,
// mistakes have status 2.
void TestCommandLine::refuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: zentrel [--help | --version]\n"
                          << QString();
    // The request for help wins although a mistake follows it.
    QTest::newRow("help before a mistake")
        << QStringList{"--help", "--bogus"} << 0 << "Usage: zentrel" << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0 << "zentrel " << QString();
    QTest::newRow("unknown") << QStringList{"--verbose"} << 2 << QString()
                             << "zentrel: unknown option '--verbose'\n";
    QTest::newRow("unknown with a value")
        << QStringList{"--colour=red"} << 2 << QString() << "unknown option '--colour=red'";
    QTest::newRow("single dash") << QStringList{"-h"} << 2 << QString() << "unknown option '-h'";
    // A word after a single dash is reported whole, not split into one-letter options.
    QTest::newRow("single dash word")
        << QStringList{"-reading"} << 2 << QString() << "unknown option '-reading'";
    QTest::newRow("argument") << QStringList{"today"} << 2 << QString() << "unexpected argument 'today'";
    QTest::newRow("no value") << QStringList{"--reading", "--date"} << 2 << QString()
                              << "missing value after '--date'";
    QTest::newRow("value to a switch") << QStringList{"--reading=yes"} << 2 << QString() << "--reading";
    QTest::newRow("format") << QStringList{"--reading", "--format", "xml"} << 2 << QString()
                            << "--format takes text, json or waybar, not 'xml'";
    QTest::newRow("format alone") << QStringList{"--format", "json"} << 2 << QString()
                                  << "--format goes with --reading";
    QTest::newRow("format with chart") << QStringList{"--chart", "a.png", "--format", "json"} << 2
                                       << QString() << "--format goes with --reading";
    QTest::newRow("date alone") << QStringList{"--date", "2027-01-01"} << 2 << QString()
                                << "--date goes with --reading, --chart or --calendar";
    QTest::newRow("settings alone") << QStringList{"--settings", "z.ini"} << 2 << QString()
                                    << "--settings goes with";
    QTest::newRow("two outputs") << QStringList{"--reading", "--chart", "a.png"} << 2 << QString()
                                 << "one at a time";
    QTest::newRow("chart without a name")
        << QStringList{"--chart="} << 2 << QString() << "--chart needs the name of the file to write";
    // The values are out of range, signed, fractional, padded, a word and empty. QString::toInt
    // would take "+3" and " 3" as 3, so these rows hold the parser to bare digits. "-1" must be
    // read as the value of --months and not as an option of its own, since the message expected is
    // the one about months.
    for (const char* months : {"0", "121", "-1", "+3", "3.5", " 3", "twelve", ""})
        QTest::addRow("months '%s'", months)
            << QStringList{"--calendar", "z.ics", "--months", months} << 2 << QString()
            << QStringLiteral("--months takes a whole number of months from 1 to "
                              "120, not '%1'")
                   .arg(QLatin1String(months));
    QTest::newRow("months alone") << QStringList{"--months", "3"} << 2 << QString()
                                  << "--months goes with --calendar";
}

void TestCommandLine::refuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const ParsedCommandLine parsed = parseCommandLine(QStringList{QStringLiteral("zentrel")} + arguments);
    // QVERIFY returns from the test on failure, so answer can be dereferenced from here on.
    QVERIFY(parsed.answer);
    QCOMPARE(parsed.answer->exitCode, status);
    const QString printed = QString::fromStdString(parsed.answer->out);
    const QString said = QString::fromStdString(parsed.answer->err);
    QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
    QVERIFY2(err.isEmpty() ? said.isEmpty() : said.contains(err), qPrintable(said));
    // The hint closes the messages about mistakes; the answers with status 0 go without it.
    if (status != 0)
        QVERIFY(said.endsWith(QLatin1String("Try 'zentrel --help'.\n")));
}

void TestCommandLine::readingIsTheTrays_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<CalendarDate>("day");
    // The command line runs on another day and is given the tray's day with --date (none: the same day).
    QTest::addColumn<QString>("date");
    // An empty date leaves --date out, and both sides then work on the day in the row.
    QTest::newRow("Anna, today") << QByteArray("Anna;24/12/65\r\n") << CalendarDate{2026, 12, 20}
                                 << QString();
    QTest::newRow("Bob, ISO date") << QByteArray("Bob;01/02/70\r\n") << CalendarDate{2027, 3, 5}
                                   << QStringLiteral("2027-03-05");
    QTest::newRow("leap birthday, date text")
        << QByteArray("Chlo\xe9;29/02/96\r\n") << CalendarDate{2027, 1, 1} << QStringLiteral("01/01/27");
    QTest::newRow("day of birth") << QByteArray("Dora;20/12/26\r\n") << CalendarDate{2026, 12, 20}
                                  << QString();
    QTest::newRow("long name at 100 %") << QByteArray("Bartholomewsson;12/12/26\r\n")
                                        << CalendarDate{2026, 12, 20} << QStringLiteral("2026-12-20");
    QTest::newRow("markup in the name")
        << QByteArray("Tom & <b>;03/04/81\r\n") << CalendarDate{2028, 2, 29} << QStringLiteral("29/02/28");
    // splitSettingsLine skips the blank, finds the year at index 6 with four digits and so takes
    // ten characters, "07/07/1977", instead of eight.
    QTest::newRow("four-digit year") << QByteArray("Eve; 07/07/1977\r\n") << CalendarDate{2026, 7, 7}
                                     << QStringLiteral("2026-07-07");
}

// Runs the program and the command line on the same settings and compares all three output formats
// with the tray. The tooltips are the base: the text lines must match them, the percents in them
// must match the JSON and the meters, and the Waybar values are worked out again from them. The
// JSON's flashes field is first checked against the icons and then used to check the Waybar
// classes.
void TestCommandLine::readingIsTheTrays() {
    QFETCH(QByteArray, settings);
    QFETCH(CalendarDate, day);
    QFETCH(QString, date);
    ProgramFixture f(settings, true, day);
    QTRY_VERIFY(f.startedUp());
    QVERIFY2(f.errors.messages().isEmpty(), qPrintable(f.errors.messages().join(u'\n')));
    // The level icons, as a refresh shows them before any flash.
    f.form1().UpdateTrayIcons();
    const QStringList toolTips = trayToolTips(f);

    // With a date given, the clock stands on 7 July 2031, which is no row's day, so a run that
    // ignored --date would report another day.
    const FixedClock otherDay(date.isEmpty() ? day : CalendarDate{2031, 7, 7});
    const DateRules rules(otherDay, "dd/MM/yyyy");
    const QStringList dateOption =
        date.isEmpty() ? QStringList{} : QStringList{QStringLiteral("--date"), date};

    // text: the tooltips' own words, of which the tray keeps 62 characters.
    const CommandLineAnswer text = runCommand(requestOf(QStringList{"--reading"} + dateOption), rules);
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.err, std::string());
    QVERIFY(outOf(text).endsWith(u'\n'));
    // The last line end is taken off first; split would otherwise give a fourth, empty line.
    const QStringList lines = outOf(text).chopped(1).split(u'\n');
    QCOMPARE(lines.size(), 3);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // left() returns a line of up to 62 characters unchanged, so a short line must equal the
        // tooltip in full and a longer one in its first 62 characters.
        QCOMPARE(lines[cycle].left(TTrayIcon2::kToolTipLength), toolTips[cycle]);
        QVERIFY(lines[cycle].size() <= TTrayIcon2::kToolTipLength ||
                toolTips[cycle].size() == TTrayIcon2::kToolTipLength);
    }

    // json: the tray's levels, steps, icons and flashing, and the meters' levels.
    const CommandLineAnswer json =
        runCommand(requestOf(QStringList{"--reading", "--format", "json"} + dateOption), rules);
    QCOMPARE(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    // The date comes out in ISO form whichever way --date was written.
    QCOMPARE(object.value("date").toString(), QDate(day.year, day.month, day.day).toString(Qt::ISODate));
    QCOMPARE(object.value("firstName").toString(), SetupPage::shownFirstName(f.form2().FirstName()));
    QCOMPARE(object.value("daysSinceBirth").toInt(), f.reading.DayCount);
    const QJsonArray cycles = object.value("cycles").toArray();
    QCOMPARE(cycles.size(), 3);
    for (int cycle = 0; cycle < 3; ++cycle) {
        const QJsonObject entry = cycles[cycle].toObject();
        // The default of -1 keeps a missing field from passing as a real 0 %; step below is read
        // the same way.
        const int percent = entry.value("percent").toInt(-1);
        QCOMPARE(entry.value("cycle").toString(), cycleName(cycle));
        QCOMPARE(percent, percentIn(toolTips[cycle]));
        QCOMPARE(percent, f.form2().NeatoMeter(cycle)->Completed());
        QCOMPARE(entry.value("icon").toString(), f.form1().iconName(cycle));
        // The step is the number that ends the icon's name, after five characters for the cycle at
        // index 1 and six for the other two.
        QCOMPARE(entry.value("step").toInt(-1), f.form1().iconName(cycle).mid(cycle == 1 ? 5 : 6).toInt());
        QCOMPARE(entry.value("toolTip").toString().left(TTrayIcon2::kToolTipLength), toolTips[cycle]);
        // A tick of the flashing shows the flash icon of a flashing cycle, and nothing new for the others.
        const bool flashes = entry.value("flashes").toBool();
        // flashIcon is present exactly when the cycle flashes, so a reader of the JSON can rely on
        // either field.
        QCOMPARE(entry.contains("flashIcon"), flashes);
        f.form1().Timer2Timer();
        QCOMPARE(f.form1().iconName(cycle),
                 flashes ? entry.value("flashIcon").toString() : entry.value("icon").toString());
        // Back to the level icons: the next pass compares iconName() with the plain icon first,
        // which a flash icon left showing would spoil.
        f.form1().UpdateTrayIcons();
    }

    // waybar: the tooltips as its markup, the levels as the text.
    const CommandLineAnswer waybar =
        runCommand(requestOf(QStringList{"--reading", "--format", "waybar"} + dateOption), rules);
    QCOMPARE(waybar.exitCode, 0);
    QVERIFY(outOf(waybar).endsWith(u'\n'));
    // The object must stay on a single line, because Waybar takes a module's output line by line.
    // The line breaks between the tooltips are escaped inside the JSON string and do not count
    // here.
    QCOMPARE(outOf(waybar).count(u'\n'), 1);
    const QJsonObject module = QJsonDocument::fromJson(QByteArray::fromStdString(waybar.out)).object();
    const QStringList shownTips = module.value("tooltip").toString().split(u'\n');
    QCOMPARE(shownTips.size(), 3);
    QStringList levels;
    int sum = 0;
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Escaping works on single characters, so the escaped form of a tooltip cut at 62
        // characters is still the beginning of the full escaped line. The length compared is that
        // of the escaped text: "Tom & <b>" grows from 9 characters to 19.
        QCOMPARE(shownTips[cycle].left(markupEscaped(toolTips[cycle]).size()),
                 markupEscaped(toolTips[cycle]));
        // One letter for the cycle and its percent: 72 % at index 0 gives "E72". The three are
        // joined with blanks.
        levels << QStringLiteral("EIP").mid(cycle, 1) + QString::number(percentIn(toolTips[cycle]));
        sum += percentIn(toolTips[cycle]);
    }
    QCOMPARE(module.value("text").toString(), levels.join(u' '));
    // Dividing by 3.0 keeps the fraction for the rounding: a sum of 200 gives 66.67 and so 67,
    // where whole-number division would stop at 66.
    QCOMPARE(module.value("percentage").toInt(-1), qRound(sum / 3.0));
    const QJsonArray classes = module.value("class").toArray();
    for (int cycle = 0; cycle < 3; ++cycle) {
        const bool flashes = cycles[cycle].toObject().value("flashes").toBool();
        // A cycle carries a -high or -low class if it flashes and neither if it does not; which of
        // the two it is stays unchecked here.
        const bool listed = classes.contains(cycleName(cycle) + QStringLiteral("-high")) ||
                            classes.contains(cycleName(cycle) + QStringLiteral("-low"));
        QCOMPARE(listed, flashes);
    }
}

// Empty settings mean that no zentrel.ini is written at all, not that an empty one is.
void TestCommandLine::readingFailures_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::newRow("no settings file")
        << QByteArray() << QStringList{"--reading"} << "zentrel: no settings file ";
    // A good zentrel.ini lies in the working directory, yet it must not stand in for the missing
    // file that --settings names.
    QTest::newRow("no such file named")
        << QByteArray("Anna;24/12/65\r\n") << QStringList{"--reading", "--settings", "elsewhere/zentrel.ini"}
        << "elsewhere/zentrel.ini";
    QTest::newRow("bad birth date") << QByteArray("Anna;31/02/65\r\n") << QStringList{"--reading"}
                                    << "zentrel: '31/02/65' is not a valid date.\n";
    QTest::newRow("bad date text") << QByteArray("Anna;24/12/65\r\n")
                                   << QStringList{"--reading", "--date", "32/01/27"}
                                   << "zentrel: '32/01/27' is not a valid date.\n";
    QTest::newRow("bad ISO date") << QByteArray("Anna;24/12/65\r\n")
                                  << QStringList{"--reading", "--date", "2027-02-29"}
                                  << "zentrel: '2027-02-29' is not a valid date.\n";
    QTest::newRow("bad chart date") << QByteArray("Anna;24/12/65\r\n")
                                    << QStringList{"--chart", "a.png", "--date", "tomorrow"}
                                    << "zentrel: 'tomorrow' is not a valid date.\n";
    // The day before the birth date is the nearest one the chart has to refuse.
    QTest::newRow("chart before birth")
        << QByteArray("Anna;24/12/65\r\n") << QStringList{"--chart", "a.png", "--date", "1965-12-23"}
        << "the chart shows the 100 years from the birth date 1965-12-24 on";
    // In a day-first date the 13 stands for the month, so the birth date from the file is refused
    // and no calendar is written.
    QTest::newRow("calendar, bad birth date")
        << QByteArray("Anna;1/13/65\r\n") << QStringList{"--calendar", "a.ics"}
        << "zentrel: '1/13/65' is not a valid date.\n";
}

void TestCommandLine::readingFailures() {
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    TempWorkingDir dir;
    if (!settings.isEmpty())
        dir.write(QStringLiteral("zentrel.ini"), settings);
    const FixedClock clock({2026, 12, 20});
    const DateRules rules(clock, "dd/MM/yyyy");
    const CommandLineAnswer answer = runCommand(requestOf(arguments), rules);
    // Input that cannot be used ends with status 2, as a mistake in the arguments does; status 1
    // is for output that cannot be written, as in unwritableOutput().
    QCOMPARE(answer.exitCode, 2);
    QCOMPARE(answer.out, std::string());
    QVERIFY2(QString::fromStdString(answer.err).contains(err), answer.err.c_str());
    // The failure must come before the output file is created: the rows with --chart and
    // --calendar name these two files.
    QVERIFY(!QFile::exists(QStringLiteral("a.png")) && !QFile::exists(QStringLiteral("a.ics")));
}

void TestCommandLine::chartIsShowMe() {
    ProgramFixture f("Anna;24/12/65\r\n");
    QTRY_VERIFY(f.startedUp());
    // The window gets its first day typed into the field, the command line gets the same day
    // through --date; the two pictures must then agree in every pixel.
    f.form2().MaskEdit2()->setText(QStringLiteral("28/12/26"));
    f.form2().BitBtn8Click();
    // Both pictures are brought to one pixel format before they are compared, so a difference in
    // format or alpha channel does not count as a difference in the chart.
    const QImage shown = f.form2().grab().toImage().convertToFormat(QImage::Format_RGB32);
    f.form2().hide();

    // Neither the fixture's day nor the chart's first day, so the picture can match only if --date
    // is followed. The settings still come from the fixture's zentrel.ini in the working
    // directory.
    const FixedClock otherDay({2030, 5, 1});
    const DateRules rules(otherDay, "dd/MM/yyyy");
    const CommandLineAnswer answer =
        runCommand(requestOf({"--chart", "month.png", "--date", "2026-12-28"}), rules);
    QCOMPARE(answer.exitCode, 0);
    QCOMPARE(answer.err, std::string());
    const QImage written(QStringLiteral("month.png"));
    QCOMPARE(written.size(), QSize(630, 430));
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32), shown);
    // Another first day is another picture.
    QCOMPARE(runCommand(requestOf({"--chart", "month.png", "--date", "2026-12-29"}), rules).exitCode, 0);
    // The second run wrote over month.png, so the file is loaded anew. This also shows that the
    // comparison above can fail.
    QVERIFY(QImage(QStringLiteral("month.png")).convertToFormat(QImage::Format_RGB32) != shown);
}

void TestCommandLine::unwritableOutput_data() {
    QTest::addColumn<QStringList>("arguments");
    // The folder "missing" is never created, which makes the write fail while the settings and the
    // arguments are good.
    QTest::newRow("chart") << QStringList{"--chart", "missing/month.png"};
    QTest::newRow("calendar") << QStringList{"--calendar", "missing/zentrel.ics"};
}

// A file that cannot be written ends with status 1 and the system's reason, and leaves nothing behind.
void TestCommandLine::unwritableOutput() {
    QFETCH(QStringList, arguments);
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    const FixedClock clock({2026, 12, 20});
    const DateRules rules(clock, "dd/MM/yyyy");
    const CommandLineAnswer answer = runCommand(requestOf(arguments), rules);
    QCOMPARE(answer.exitCode, 1);
    const QString said = QString::fromStdString(answer.err);
    // arguments[1] is the output file's name; the message has to name it and end with the reason
    // and a full stop.
    QVERIFY2(said.startsWith(QLatin1String("zentrel: Cannot write ")) && said.contains(arguments[1]) &&
                 said.endsWith(QLatin1String(".\n")),
             qPrintable(said));
    // An exact list shows that neither the folder, a partly written file nor a temporary file has
    // been left beside the settings.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zentrel.ini"});
}

void TestCommandLine::foldsAndEscapes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("folded");
    QTest::newRow("short") << QStringLiteral("SUMMARY:a") << QByteArray("SUMMARY:a\r\n");
    const QString seventyFive(75, u'x');
    QTest::newRow("75 octets") << seventyFive << (seventyFive.toLatin1() + "\r\n");
    // One octet too many: "y" moves to a continuation line, which begins with a blank.
    QTest::newRow("76 octets") << seventyFive + u'y' << (seventyFive.toLatin1() + "\r\n y\r\n");
    const QString long150(150, u'a');
    // The blank that begins a continuation line counts towards its 75 octets and leaves room for
    // 74: 75 + 74 + 1 = 150 makes three lines.
    QTest::newRow("150 octets") << long150
                                << (QByteArray(75, 'a') + "\r\n " + QByteArray(74, 'a') + "\r\n " + "a\r\n");
    // "é" is two octets: the fold comes before it rather than between them.
    QTest::newRow("UTF-8 kept whole")
        << QString(74, u'x') + QStringLiteral("\u00e9z") << (QByteArray(74, 'x') + "\r\n \xc3\xa9z\r\n");
}

void TestCommandLine::foldsAndEscapes() {
    QFETCH(QString, line);
    QFETCH(QByteArray, folded);
    QCOMPARE(foldedLine(line), folded);
    // Splitting at the line feed leaves the carriage return on each part, hence 76; after the last
    // line feed comes an empty part, which passes too. Size is counted in bytes, so "é" counts as
    // two.
    for (const QByteArray& part : folded.split('\n'))
        QVERIFY(part.size() <= 76); // 75 octets and the CR
    // The literals are themselves escaped for C++. Backslash, semicolon and comma each get a
    // backslash in front, and the line feed turns into a backslash and the letter n, so the result
    // has no real line break.
    QCOMPARE(escapedText(QStringLiteral("a\\b;c,d\ne")), QStringLiteral("a\\\\b\\;c\\,d\\ne"));
}

void TestCommandLine::calendarUidsStayTheSame() {
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    // Runs the calendar command on the given day and collects the UIDs in file order; mid(4) drops
    // "UID:" and trimmed() the carriage return. A failed run or an unreadable file gives an empty
    // list, which the callers' size checks turn into a failure.
    const auto uidsOf = [](CalendarDate today, const QStringList& extra) {
        const FixedClock clock(today);
        const DateRules rules(clock, "dd/MM/yyyy");
        const CommandLineAnswer answer =
            runCommand(requestOf(QStringList{"--calendar", "z.ics"} + extra), rules);
        QFile file(QStringLiteral("z.ics"));
        if (answer.exitCode != 0 || !file.open(QIODevice::ReadOnly))
            return QStringList{};
        QStringList uids;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("UID:"))
                uids << QString::fromUtf8(line.mid(4).trimmed());
        return uids;
    };
    // The first file covers 20 December to 19 February, the second 20 January to 19 March, so they
    // share the month from 20 January on.
    const QStringList first = uidsOf({2026, 12, 20}, {"--months", "2"});
    const QStringList later = uidsOf({2027, 1, 20}, {"--months", "2"});
    QVERIFY(first.size() > 10);
    // The days both files cover have the same UIDs; none repeats within a file.
    const QSet<QString> firstSet(first.begin(), first.end());
    const QSet<QString> laterSet(later.begin(), later.end());
    // A set drops repeats, so equal sizes mean that no UID occurs twice.
    QCOMPARE(firstSet.size(), first.size());
    QVERIFY(!(firstSet & laterSet).isEmpty());
    for (const QString& uid : first) {
        // A UID begins with its day as eight digits, year first, so comparing the texts orders
        // them by date. From 20 January 2027 on, the days of the first file lie in the second one
        // too, and their UIDs must be found there.
        const QString day = uid.left(8);
        if (day >= QLatin1String("20270120"))
            QVERIFY2(laterSet.contains(uid), qPrintable(uid));
    }
    // Another birth date gives other UIDs, and the birth date itself is in none.
    dir.write(QStringLiteral("zentrel.ini"), "Anna;25/12/65\r\n");
    const QStringList other = uidsOf({2026, 12, 20}, {"--months", "2"});
    QVERIFY(!other.isEmpty());
    // The same days for a birth date one day later must share no UID with the first file.
    QVERIFY((QSet<QString>(other.begin(), other.end()) & firstSet).isEmpty());
    for (const QString& uid : first + other)
        QVERIFY(!uid.contains(QLatin1String("1965")) && !uid.contains(QLatin1String("19651224")));
}

void TestCommandLine::calendarReadsBackAsTheChartLists_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<CalendarDate>("today");
    QTest::addColumn<int>("months");
    QTest::newRow("Anna, a year") << QByteArray("Anna;24/12/65\r\n") << CalendarDate{2026, 12, 20} << 12;
    // The name brings in a comma, which iCalendar text has to escape, and a byte beyond ASCII,
    // which has to reach the file as UTF-8.
    QTest::newRow("a name to escape, 1 month")
        << QByteArray("Jo, \xe9lise;29/02/96\r\n") << CalendarDate{2027, 1, 31} << 1;
    // Today is the birth date, so the calendar begins with the first day of life.
    QTest::newRow("the first days of life, 3 months")
        << QByteArray("Dora;20/12/26\r\n") << CalendarDate{2026, 12, 20} << 3;
}

void TestCommandLine::calendarReadsBackAsTheChartLists() {
#ifdef Q_OS_WIN
    QSKIP("the independent reader, python3-icalendar, is a package of the Linux build machine");
#endif
    QFETCH(QByteArray, settings);
    QFETCH(CalendarDate, today);
    QFETCH(int, months);
    ProgramFixture f(settings, true, today);
    QTRY_VERIFY(f.startedUp());
    const CommandLineAnswer answer =
        runCommand(requestOf({"--calendar", "z.ics", "--months", QString::number(months)}), f.rules);
    QCOMPARE(answer.exitCode, 0);

    // Read back by an independent parser, Debian's python3-icalendar (so the system's Python): each event's
    // day, SUMMARY, UID and the form of its lines.
    QProcess python;
    // Prints each event as day, SUMMARY, UID, first line of the description and the number of its
    // lines, parted by "|". An assertion that fails ends Python with a non-zero status and its
    // text on standard error, which the check below shows. The process inherits the test's working
    // directory and so finds z.ics there.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, datetime, icalendar
data = open(sys.argv[1], 'rb').read()
assert all(line.endswith(b'\r') for line in data.split(b'\n')[:-1]), 'a line without CRLF'
assert all(len(line) <= 76 for line in data.split(b'\n')), 'a line longer than 75 octets'
calendar = icalendar.Calendar.from_ical(data)
assert calendar['VERSION'] == '2.0' and calendar['PRODID']
for event in calendar.walk('VEVENT'):
    start = event.decoded('DTSTART')
    assert type(start) is datetime.date, start
    assert event.decoded('DTEND') == start + datetime.timedelta(days=1)
    description = str(event['DESCRIPTION']).split('\n')
    print(start.isoformat(), str(event['SUMMARY']), str(event['UID']), description[0], len(description),
          sep='|')
)"),
                                                      QStringLiteral("z.ics")});
    // False also when Python could not be started, so the output is not read in that case.
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

    // The chart's lists for the same months: Show Me from today, then Next Mounth until the last day.
    const DayNumber first = f.rules.Today();
    const CalendarDate start = fromDayNumber(first);
    // addMonths falls back to the last day of a shorter month: 31 January 2027 plus 1 month is 28
    // February. The end is the first day no longer covered, so that period runs to 27 February.
    const QDate endDate = QDate(start.year, start.month, start.day).addMonths(months);
    const DayNumber end = *toDayNumber({endDate.year(), endDate.month(), endDate.day()});
    // ParseChartDate takes the birth day along with each text, so it is worked out once here from
    // the date the main window holds, under the year rule for birth dates.
    const DayNumber birth = f.rules.ParseDate(f.form2().BirthDate().toStdString(), YearRule::BirthDate);
    QSet<QString> listed;
    // The labels of the lists by cycle index; best and worst days alternate in their numbering.
    const char* const best[3] = {"Label22", "Label24", "Label26"};
    const char* const worst[3] = {"Label23", "Label25", "Label27"};
    f.form2().BitBtn8Click();
    // The chart moves on by 30 days a page. The 365 days from 20 December 2026 need 13 pages, with
    // starts 0, 30 and so on up to 360.
    for (DayNumber shownFrom = first; shownFrom < end; shownFrom += 30) {
        for (int cycle = 0; cycle < 3; ++cycle) {
            for (const bool isBest : {true, false}) {
                const QString text =
                    f.form2().findChild<QLabel*>(isBest ? best[cycle] : worst[cycle])->text();
                // The dates follow the label's first colon, separated by blanks; a list without
                // dates gives no passes.
                for (const QString& dayText : text.section(u':', 1).split(u' ', Qt::SkipEmptyParts)) {
                    const DayNumber day = f.rules.ParseChartDate(dayText.toStdString(), birth);
                    // The last page can reach beyond the period, so days outside it are dropped. A
                    // day that two pages list counts once, because listed is a set. The text has
                    // the form of the first two fields Python prints, which lets the sets be
                    // compared directly.
                    if (day >= first && day < end)
                        listed << QStringLiteral("%1|Zentrel: %2 %3 day")
                                      .arg(QDate(fromDayNumber(day).year, fromDayNumber(day).month,
                                                 fromDayNumber(day).day)
                                               .toString(Qt::ISODate),
                                           isBest ? QStringLiteral("best") : QStringLiteral("worst"),
                                           cycleName(cycle));
                }
            }
        }
        // Turns to the next page for the next pass; the labels are looked up and read again after
        // it.
        f.form2().BitBtn6Click();
    }
    QVERIFY(f.errors.messages().isEmpty());

    QSet<QString> read;
    QSet<QString> uids;
    const QString output = QString::fromUtf8(python.readAllStandardOutput());
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'|');
        // Checked before the fields are used by index below.
        QCOMPARE(fields.size(), 5);
        read << fields[0] + u'|' + fields[1];
        uids << fields[2];
        // The description names the chart's heading and kind, then the three tooltips of the day.
        QVERIFY2(fields[3].startsWith(QLatin1String("Critical ")) && fields[4] == QLatin1String("4"),
                 qPrintable(line));
    }
    // Two empty sets would be equal, so the comparison proves something only if the chart listed
    // at least one day.
    QVERIFY(!listed.isEmpty());
    QCOMPARE(read, listed);
    // Both are sets: if two different events shared a UID, there would be fewer UIDs than pairs of
    // day and summary.
    QCOMPARE(uids.size(), read.size());
}

// The tests open the program's windows and grab one of them, so they need the application object
// for widgets that QTEST_MAIN sets up.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
