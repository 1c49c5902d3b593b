#include "app/commandrun.h"

#include "app/calendarfile.h"
#include "app/chartpicture.h"
#include "app/readingoutput.h"
#include "model/dateconversionerror.h"
#include "model/reading.h"
#include "settings/inouterror.h"
#include "settings/settingsfile.h"
#include "ui/setuppage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace zentrel {

namespace {

// A wrong value or a missing file: the user can mend it and try again.
struct UsageError {
    QString message;
};

// yyyy-mm-dd, or a date text read as the Details page reads a first day to chart: a year of two digits
// is the earliest with those digits that is not before the birth date.
DayNumber requestedDay(const QString& text, const DateRules& rules, DayNumber birth) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return rules.ParseChartDate(text.toStdString(), birth);
    const std::optional<DayNumber> day =
        toDayNumber({match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()});
    if (!day)
        throw DateConversionError(text.toStdString());
    return *day;
}

void writeFile(const QString& fileName, const QByteArray& content) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw InOutError(QStringLiteral("Cannot write %1: %2")
                             .arg(QFileInfo(fileName).absoluteFilePath(), file.errorString())
                             .toStdString());
}

CommandLineAnswer carryOut(const CommandRequest& request, const DateRules& rules) {
    const QString fileName =
        request.settingsFile.isEmpty() ? QStringLiteral("zentrel.ini") : request.settingsFile;
    SettingsFile settings(fileName);
    const std::optional<SettingsTexts> texts = settings.ReadSettingsFile();
    if (!texts)
        throw UsageError{QStringLiteral("no settings file %1: start zentrel there and confirm its Setup page "
                                        "first, or name the file with --settings")
                             .arg(QFileInfo(fileName).absoluteFilePath())};
    UserDay user;
    user.shownName = SetupPage::shownFirstName(texts->name);
    user.birth = rules.ParseDate(texts->date.toStdString(), YearRule::BirthDate);
    user.day = request.date.isEmpty() ? rules.Today() : requestedDay(request.date, rules, user.birth);

    switch (request.command) {
    case Command::Reading:
        return {0, readingOutput(user, request.format).toStdString(), {}};
    case Command::Calendar:
        writeFile(request.outputFile, criticalDaysCalendar(user, request.months, rules.clock().wallMs()));
        return {};
    case Command::Chart: {
        // Show Me reads its first day from the Details page's field, a date text with two year digits,
        // which names a day of the 100 years from the birth date on.
        const QString firstDay =
            QString::fromStdString(DateRules::FormatDate(user.day, rules.DetectDateFormat()));
        if (rules.ParseChartDate(firstDay.toStdString(), user.birth) != user.day)
            throw UsageError{QStringLiteral("the chart shows the 100 years from the birth date %1 on, and %2 "
                                            "is not among them")
                                 .arg(isoDate(user.birth), isoDate(user.day))};
        Reading reading;
        Session session{rules, reading, settings};
        const QImage picture = chartPicture(session, texts->name, texts->date, firstDay);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG"))
            throw InOutError(QStringLiteral("Cannot write %1: the picture could not be made")
                                 .arg(QFileInfo(request.outputFile).absoluteFilePath())
                                 .toStdString());
        writeFile(request.outputFile, png);
        return {};
    }
    case Command::Start:
        break;
    }
    return {};
}

CommandLineAnswer failed(int status, const QString& message) {
    // The error box's words, with its full stop.
    return {status, {}, "zentrel: " + message.toStdString() + ".\n"};
}

} // namespace

CommandLineAnswer runCommand(const CommandRequest& request, const DateRules& rules) {
    try {
        return carryOut(request, rules);
    } catch (const UsageError& error) {
        return failed(exitstatus::kUsage, error.message);
    } catch (const DateConversionError& error) {
        return failed(exitstatus::kUsage, QString::fromStdString(error.what()));
    } catch (const InOutError& error) {
        return failed(exitstatus::kFailure, QString::fromStdString(error.what()));
    }
}

} // namespace zentrel
