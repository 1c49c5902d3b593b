/*
 * Checks how SettingsFile keeps a first name and a birth date as one line, "name;date" plus CR LF
 * in code page 1252, in zentrel.ini of the working folder. The tests make a TempWorkingDir, put a
 * fixture in it, call SettingsFile and then compare the returned texts, the InOutError message and
 * what lies in the folder afterwards. Reading yields the two texts, no value where there is
 * nothing to read, or an exception; writing either replaces the whole file or throws and leaves
 * the earlier content as it was. Cases that depend on permission bits run through runUnprivileged,
 * while those with another user's links need root and are skipped without it.
 */
#include "settings/inouterror.h"
#include "settings/settingsfile.h"

#include "tempworkingdir.h"
#include "unprivileged.h"

#include <QtTest>

#include <atomic>
#include <thread>

#ifdef _WIN32
#include "fileinuse.h"
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace zentrel;

// Qt Test runs the private slots as tests, and a slot ending in _data only supplies rows for the
// slot of the same name without that ending. A new test must therefore be declared here as well as
// defined. The class has no members, so the tests share no state through it and can also be run
// singly.
class TestSettingsFile : public QObject {
    Q_OBJECT

  private slots:
    void read_data();
    void read();
    void missingFileIsTheFirstRun();
    void onlyARegularFileCounts();
    void roundTrip_data();
    void roundTrip();
    void writeIsExactBytes();
    void nameOutsideTheCodePageWritesNothing();
    void nameWithSemicolonWritesNothing();
    void nameWithControlCharacterWritesNothing_data();
    void nameWithControlCharacterWritesNothing();
    void leftoverSavesAreRemoved();
    void writeFailureKeepsThePreviousFile();
    void fullDiskKeepsThePreviousFile_data();
    void fullDiskKeepsThePreviousFile();
    void notARegularFileIsNeverWritten_data();
    void notARegularFileIsNeverWritten();
    void removedWorkingFolderSaysSo();
    void readFailureRaises();
    void linkOfAnotherUserIsNeitherReadNorWritten_data();
    void linkOfAnotherUserIsNeitherReadNorWritten();
    void linkOfTheUserIsReadAndWrittenThrough();
    void linkPlantedWhileSavingAndReadingIsNeverFollowed();
    void hugeFileReadsLikeItsFirst30Characters();
};

// The rows pin down the reading rule. At most 30 characters are taken, fewer if Ctrl-Z comes
// first, and these are the "line" column. The first semicolon ends the name; the date is 8
// characters, or more when the year has exactly four digits. Both texts are then trimmed.
void TestSettingsFile::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("as written") << QByteArray("Anna;24/12/65\r\n") << "Anna"
                                << "24/12/65" << QByteArray("Anna;24/12/65\r\n");
    QTest::newRow("15 characters and a date read whole")
        << QByteArray("Abcdefghijklmno;24/12/65\r\n") << "Abcdefghijklmno"
        << "24/12/65" << QByteArray("Abcdefghijklmno;24/12/65\r\n");
    // 23 letters and the semicolon use up 24 of the 30 characters, so just 6 are left for the
    // date: "24/12/".
    QTest::newRow("date cut by the 30th character")
        << QByteArray("Abcdefghijklmnopqrstuvw;24/12/65\r\n") << "Abcdefghijklmnopqrstuvw"
        << "24/12/" << QByteArray("Abcdefghijklmnopqrstuvw;24/12/");
    // Without a semicolon the name is empty and the whole text is searched for the date. The two
    // leading blanks do not count towards its 8 characters, so "xyz" falls outside.
    QTest::newRow("no semicolon") << QByteArray("  24/12/65xyz\r\n") << ""
                                  << "24/12/65" << QByteArray("  24/12/65xyz\r\n");
    QTest::newRow("begins with semicolon") << QByteArray(";24/12/65\r\n") << ""
                                           << "24/12/65" << QByteArray(";24/12/65\r\n");
    QTest::newRow("empty file") << QByteArray() << ""
                                << "" << QByteArray();
    // The literal is split after \x1a because a hex escape takes as many hex digits as follow: the
    // "2" would otherwise become part of it. The same goes for the Ctrl-Z row with the four-digit
    // year.
    QTest::newRow("ctrl-z ends the reading") << QByteArray("Anna;24/1\x1a"
                                                           "2/65\r\n")
                                             << "Anna"
                                             << "24/1" << QByteArray("Anna;24/1");
    // "1/2/65" has 6 characters, so CR and LF complete the 8 and are trimmed away again. "more"
    // stays out of the date but is still part of the line, which does not stop at a line end.
    QTest::newRow("short date takes the line end") << QByteArray("Anna;1/2/65\r\nmore") << "Anna"
                                                   << "1/2/65" << QByteArray("Anna;1/2/65\r\nmore");
    // The 8 characters after the first semicolon are "na;24/12". This is how a name with a
    // semicolon would come back, which is why writing one is refused.
    QTest::newRow("name with semicolon") << QByteArray("An;na;24/12/65\r\n") << "An"
                                         << "na;24/12" << QByteArray("An;na;24/12/65\r\n");
    // Line ends have no meaning to the reader: the name runs across one to the first semicolon.
    // The 30th character is the last digit of "04/05/06", so the final CR LF is missing from the
    // line.
    QTest::newRow("several lines, first semicolon counts")
        << QByteArray("Anna\r\nBob;01/02/03\r\nC;04/05/06\r\n") << "Anna\r\nBob"
        << "01/02/03" << QByteArray("Anna\r\nBob;01/02/03\r\nC;04/05/06");
    QTest::newRow("blanks and controls trimmed") << QByteArray(" \tAnna \x01;  24/12/65 \r\n") << "Anna"
                                                 << "24/12/65" << QByteArray(" \tAnna \x01;  24/12/65 \r\n");
    // Blanks and tabs ahead of the date are skipped before the 8 characters are counted. If they
    // counted, this date would lose its last digit and read "24/12/6".
    QTest::newRow("blank before the date") << QByteArray("Anna; 24/12/65\r\n") << "Anna"
                                           << "24/12/65" << QByteArray("Anna; 24/12/65\r\n");
    QTest::newRow("tab before the date") << QByteArray("Anna;\t24/12/65\r\n") << "Anna"
                                         << "24/12/65" << QByteArray("Anna;\t24/12/65\r\n");
    // A year of four digits makes the date 10 characters long, and it is kept whole instead of
    // being cut to "24/12/19".
    QTest::newRow("four-digit year") << QByteArray("Anna;24/12/1965\r\n") << "Anna"
                                     << "24/12/1965" << QByteArray("Anna;24/12/1965\r\n");
    QTest::newRow("blank and four-digit year")
        << QByteArray("Abcdefghijklmno;  1/2/1965\r\n") << "Abcdefghijklmno"
        << "1/2/1965" << QByteArray("Abcdefghijklmno;  1/2/1965\r\n");
    QTest::newRow("year 0001 keeps its four digits") << QByteArray("Anna;1/1/0001\r\n") << "Anna"
                                                     << "1/1/0001" << QByteArray("Anna;1/1/0001\r\n");
    QTest::newRow("four-digit year without semicolon") << QByteArray("24/12/1965\r\n") << ""
                                                       << "24/12/1965" << QByteArray("24/12/1965\r\n");
    QTest::newRow("text after the 8 characters") << QByteArray("Anna;24/12/65xyz\r\n") << "Anna"
                                                 << "24/12/65" << QByteArray("Anna;24/12/65xyz\r\n");
    // Five digits follow the second slash, so this is no four-digit year and the plain cut after 8
    // characters applies.
    QTest::newRow("digits after the 8 characters") << QByteArray("Anna;24/12/65123\r\n") << "Anna"
                                                   << "24/12/65" << QByteArray("Anna;24/12/65123\r\n");
    QTest::newRow("blanks inside the date as the mask writes them")
        << QByteArray("Anna;5/ 6/97\r\n") << "Anna"
        << "5/ 6/97" << QByteArray("Anna;5/ 6/97\r\n");
    // Unlike blanks and tabs, CR and LF do count towards the 8 characters: CR, LF and "24/12/"
    // make 8, and trimming leaves "24/12/".
    QTest::newRow("empty date and a second line") << QByteArray("Anna;\r\n24/12/65") << "Anna"
                                                  << "24/12/" << QByteArray("Anna;\r\n24/12/65");
    // Ctrl-Z cuts the year to two digits before the date is looked at, so the bytes behind it must
    // not turn it back into 1965.
    QTest::newRow("ctrl-z inside a four-digit year") << QByteArray("Anna;24/12/19\x1a"
                                                                   "65\r\n")
                                                     << "Anna"
                                                     << "24/12/19" << QByteArray("Anna;24/12/19");
    // Byte 0x80 is the euro sign in code page 1252 but a control character in Latin-1, so this row
    // tells the two decodings apart.
    QTest::newRow("code page 1252") << QByteArray("\xc9ric\x80;24/12/65\r\n") << QString::fromUtf8("Éric€")
                                    << "24/12/65" << QByteArray("\xc9ric\x80;24/12/65\r\n");
}

void TestSettingsFile::read() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(QByteArray, line);
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), content);
    SettingsFile file;
    const std::optional<SettingsTexts> texts = file.ReadSettingsFile();
    // An empty file must give a value too, with two empty texts; no value means that there was no
    // file to read. The check also has to come before the optional is dereferenced below.
    QVERIFY(texts);
    QCOMPARE(texts->name, name);
    QCOMPARE(texts->date, date);
    // SettingsLine gives the raw bytes that were read, before decoding, trimming and splitting, so
    // it can hold more than the two texts show.
    QCOMPARE(file.SettingsLine(), line);
}

// A missing file is not an error: the reading returns no value and throws nothing, and the line
// stays empty.
void TestSettingsFile::missingFileIsTheFirstRun() {
    TempWorkingDir dir;
    SettingsFile file;
    QVERIFY(!file.ReadSettingsFile());
    QVERIFY(file.SettingsLine().isEmpty());
}

// Things named zentrel.ini that are not regular files count as no file: the reading returns no
// value instead of throwing. Writing treats such names differently and throws, see
// notARegularFileIsNeverWritten.
void TestSettingsFile::onlyARegularFileCounts() {
    TempWorkingDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zentrel.ini")));
    QVERIFY(!SettingsFile().ReadSettingsFile());
#ifndef _WIN32
    // A fresh folder for each kind, since the name zentrel.ini is already taken in the one before.
    // mkfifo below gets a relative name and so depends on the new folder being the working folder.
    TempWorkingDir fifoDir;
    QCOMPARE(mkfifo("zentrel.ini", 0600), 0);
    // Opening a FIFO with no writer would block for ever; it must not be opened at all.
    QVERIFY(!SettingsFile().ReadSettingsFile());
    TempWorkingDir deviceDir;
    // The link itself is fine and its target can be opened and read without end, so it is the kind
    // of the target that has to be looked at.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("zentrel.ini")));
    QVERIFY(!SettingsFile().ReadSettingsFile());
#endif
}

void TestSettingsFile::roundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::newRow("plain") << "Anna"
                           << "24/12/65";
    QTest::newRow("empty name") << ""
                                << "01/01/01";
    QTest::newRow("latin letters") << QString::fromUtf8("Éric-Zoë") << "02/03/04";
    // These characters lie between 0x80 and 0x9F in code page 1252, where Latin-1 has control
    // characters; a conversion by Latin-1 would lose them.
    QTest::newRow("1252 specials") << QString::fromUtf8("Œuvre€š") << "02/03/04";
    QTest::newRow("15 characters") << "Abcdefghijklmno"
                                   << "31/12/99";
}

void TestSettingsFile::roundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, date);
    TempWorkingDir dir;
    // Writing and reading use separate objects, so the texts compared below must have come from
    // the disk and not from something the writer remembered.
    SettingsFile().WriteSettingsFile(name, date);
    const std::optional<SettingsTexts> texts = SettingsFile().ReadSettingsFile();
    QVERIFY(texts);
    QCOMPARE(texts->name, name);
    QCOMPARE(texts->date, date);
}

void TestSettingsFile::writeIsExactBytes() {
    TempWorkingDir dir;
    // The old content is far longer than the 15 bytes that replace it. Writing over it without
    // cutting the file would leave a tail of x behind the new line.
    dir.write(QStringLiteral("zentrel.ini"), QByteArray(200, 'x'));
    SettingsFile().WriteSettingsFile(QStringLiteral("Anna"), QStringLiteral("24/12/65"));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    // The accented letter must be stored as the single byte 0xC9, not as the two bytes that UTF-8
    // would use.
    SettingsFile().WriteSettingsFile(QString::fromUtf8("Éric"), QStringLiteral("24/12/65"));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("\xc9ric;24/12/65\r\n"));
}

void TestSettingsFile::nameOutsideTheCodePageWritesNothing() {
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    try {
        SettingsFile().WriteSettingsFile(QString::fromUtf8("Łukasz"), QStringLiteral("01/02/03"));
        // QFAIL returns from the test at once, so the check of the file after the catch block is
        // reached only when the exception was thrown.
        QFAIL("a name outside the code page was written");
    } catch (const InOutError& error) {
        // The message must name the character that code page 1252 lacks, both as itself and by its
        // code point, rather than store a substitute for it.
        QCOMPARE(QString::fromUtf8(error.what()),
                 QString::fromUtf8("The character \"Ł\" (U+0141) cannot be stored in the settings file"));
    }
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
}

void TestSettingsFile::nameWithSemicolonWritesNothing() {
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    try {
        // Stored as "Anna;maria;24/12/65", this would be read back as the name "Anna" and the date
        // "maria;24", so it has to be refused before the file is touched.
        SettingsFile().WriteSettingsFile(QStringLiteral("Anna;maria"), QStringLiteral("24/12/65"));
        QFAIL("a name with a semicolon was written");
    } catch (const InOutError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("A first name cannot hold \";\", which separates it from the birth date in "
                                "the settings file"));
    }
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
}

void TestSettingsFile::nameWithControlCharacterWritesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    // 0x7F lies apart from the other control characters, so it is put in by hand and the loop adds
    // 0x00 to 0x1F, which makes 33 rows.
    QList<char16_t> controls{0x7F};
    for (char16_t c = 0; c < 0x20; ++c)
        controls.append(c);
    for (const char16_t c : controls) {
        // Gives the four upper-case hex digits that the message shows: 0x1F becomes "1f", then
        // "1F", then "001F".
        const QString code = QString::number(c, 16).toUpper().rightJustified(4, u'0');
        // The character stands inside the name, where trimming could not remove it. The row for
        // U+0000 works as well because a QString carries its length and does not end at a null
        // character.
        QTest::newRow(qPrintable(QStringLiteral("U+") + code))
            << QStringLiteral("An") + QChar(c) + QStringLiteral("na") << code;
    }
    // Split after the escape because the "A" of "Anna" is a hex digit and would be read as part of
    // it.
    QTest::newRow("at the start") << QStringLiteral("\x1a"
                                                    "Anna")
                                  << "001A";
    // A control character at the end would be trimmed when read, so the name would come back
    // changed; it is refused here too.
    QTest::newRow("at the end") << QStringLiteral("Anna\r") << "000D";
    // Two control characters, tab and then Ctrl-Z: the message names the one that comes first in
    // the name, not the one with the greater effect.
    QTest::newRow("the first one is named") << QStringLiteral("A\tn\x1a"
                                                              "na")
                                            << "0009";
}

void TestSettingsFile::nameWithControlCharacterWritesNothing() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    try {
        SettingsFile().WriteSettingsFile(name, QStringLiteral("01/02/03"));
        QFAIL("a name with a control character was written");
    } catch (const InOutError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("A first name cannot hold the control character U+%1, which the settings "
                                "file cannot keep")
                     .arg(code));
    }
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    // A refused name must not leave a half-made save beside the settings file either; hidden files
    // are listed so that one would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zentrel.ini"});
}

// A leftover is recognised by three things together: the name zentrel.ini, a dot and six letters
// of mixed case; being a regular file; and a last change before the given start. The fixtures that
// must stay each fail at least one of these.
void TestSettingsFile::leftoverSavesAreRemoved() {
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    const QStringList leftovers{"zentrel.ini.AbCdEf", "zentrel.ini.qwErTy"};
    // Other names are the user's, however old: not six letters, a word of one case, another file's, a
    // folder, a link.
    const QStringList others{"zentrel.ini.AbCdE", "zentrel.ini.AbCdEfG", "zentrel.ini.Ab1dEf",
                             "zentrel.ini.bak",   "zentrel.ini.backup",  "zentrel.ini.RECENT",
                             "other.ini.AbCdEf",  "zentrel.iniAbCdEf"};
    for (const QString& name : leftovers + others)
        dir.write(name, "Bob;01/02/03\r\n");
    QStringList kept = others + QStringList{"zentrel.ini", "zentrel.ini.FoLdEr", "zentrel.ini.SaViNg"};
    // The folder, and the link made below, have a fitting name and are old enough, so only their
    // kind keeps them. The link leads to a regular file, so a check that followed it would take it
    // for a leftover.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zentrel.ini.FoLdEr")));
#ifndef _WIN32
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("zentrel.ini.bak")), QStringLiteral("zentrel.ini.LiNkEd")));
    kept.append(QStringLiteral("zentrel.ini.LiNkEd"));
#endif
    // The last leftover was written after the other one, so its stamp stands for both.
    const std::optional<FileStamp> lastChange = changeStamp(dir.filePath(leftovers.last()));
    QVERIFY(lastChange);
    // The program starts once the file clock has moved past them; then a save begins.
    QTRY_VERIFY(fileStampNow() > *lastChange);
    // Taken only after the clock has passed the leftovers, so that both are strictly older. File
    // clocks can advance in steps, and without the wait a leftover could carry the same stamp as
    // the start.
    const FileStamp startedAt = fileStampNow();
    // The name fits and the file is a regular one, but it was written after startedAt was taken:
    // it stands for a save still under way and must stay.
    dir.write(QStringLiteral("zentrel.ini.SaViNg"), "Carl;04/05/06\r\n");

    SettingsFile().removeLeftoverSaves(startedAt);

    kept.sort();
    // QDir::System is needed to list links whose target is missing and special files. Both lists
    // are sorted by the same QString comparison, as entryList has an order of its own.
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QVERIFY2(left == kept, qPrintable(QStringLiteral("left: %1").arg(left.join(u' '))));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini.SaViNg")), QByteArray("Carl;04/05/06\r\n"));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
}

void TestSettingsFile::writeFailureKeepsThePreviousFile() {
#ifdef _WIN32
    // On Windows a file that another program holds open cannot be replaced.
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    QString message;
    {
        // Held in an inner block so that the file is released again before the checks below read
        // it.
        const FileInUse inUse(dir.filePath(QStringLiteral("zentrel.ini")));
        QVERIFY(inUse.held());
        try {
            SettingsFile().WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/03"));
        } catch (const InOutError& error) {
            message = QString::fromUtf8(error.what());
        }
    }
    const QString start =
        QStringLiteral("Cannot write %1: ").arg(dir.filePath(QStringLiteral("zentrel.ini")));
    // The text after the colon comes from the system and varies with its language, so only its
    // presence is checked. If nothing was thrown, message is empty and fails here as well.
    QVERIFY2(message.startsWith(start) && message.size() > start.size(), qPrintable(message));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zentrel.ini"});
#else
    // Permission bits do not stop root, hence runUnprivileged. The lambda reports by its return
    // value, an empty string for success, because QVERIFY and QCOMPARE return nothing and cannot
    // be used in a function that returns a QString.
    const QString failure = runUnprivileged([] {
        TempWorkingDir dir;
        dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
        // The folder loses its write permission, not the file: a save that makes a new file and
        // puts it in place of the old one needs to write to the folder.
        if (!QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner))
            return QStringLiteral("cannot make the folder read-only");
        QString message;
        try {
            SettingsFile().WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/03"));
        } catch (const InOutError& error) {
            message = QString::fromUtf8(error.what());
        }
        // Given back before any of the checks can return, since the files in a folder without
        // write permission cannot be deleted.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString expected = QStringLiteral("Cannot write %1: Permission denied")
                                     .arg(dir.filePath(QStringLiteral("zentrel.ini")));
        if (message != expected)
            return QStringLiteral("expected \"%1\", got \"%2\"").arg(expected, message);
        if (dir.read(QStringLiteral("zentrel.ini")) != "Anna;24/12/65\r\n")
            return QStringLiteral("the previous file changed");
        return QString();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
#endif
}

// A file that exists but cannot be opened must throw. Returning no value, as for a missing file,
// would make the program take it for a first run.
void TestSettingsFile::readFailureRaises() {
#ifdef _WIN32
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    // Lives to the end of the test, so the file is still held while ReadSettingsFile tries to open
    // it.
    const FileInUse inUse(dir.filePath(QStringLiteral("zentrel.ini")));
    QVERIFY(inUse.held());
    QString message;
    try {
        SettingsFile().ReadSettingsFile();
    } catch (const InOutError& error) {
        message = QString::fromUtf8(error.what());
    }
    const QString start = QStringLiteral("Cannot open %1: ").arg(dir.filePath(QStringLiteral("zentrel.ini")));
    QVERIFY2(message.startsWith(start) && message.size() > start.size(), qPrintable(message));
#else
    const QString failure = runUnprivileged([] {
        TempWorkingDir dir;
        dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
        // Only the owner's write permission is left, so the file is there and can be looked at,
        // but opening it for reading fails.
        if (!QFile::setPermissions(dir.filePath(QStringLiteral("zentrel.ini")), QFile::WriteOwner))
            return QStringLiteral("cannot make the file unreadable");
        try {
            SettingsFile().ReadSettingsFile();
        } catch (const InOutError& error) {
            const QString expected = QStringLiteral("Cannot open %1: Permission denied")
                                         .arg(dir.filePath(QStringLiteral("zentrel.ini")));
            return QString::fromUtf8(error.what()) == expected
                       ? QString()
                       : QStringLiteral("wrong message: ") + QString::fromUtf8(error.what());
        }
        return QStringLiteral("an unreadable file raised nothing");
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
#endif
}

#ifndef _WIN32
namespace {

// Any number other than that of the user running the test will do. The account need not exist:
// chown takes a bare number, and nameOf has a text for one without an entry.
constexpr uid_t kOtherUser = 65534;

// A symbolic link that another user owns, as that user would plant it; only root can give a link away.
bool plantLink(const QString& target, const QString& link, uid_t owner) {
    // lchown changes the link itself, where chown would follow it and give away the target, the
    // very file that has to stay the user's own.
    return QFile::link(target, link) && lchown(QFile::encodeName(link).constData(), owner, owner) == 0;
}

// Builds the owner's name as the expected message shows it, falling back to the number where the
// user database has no entry.
QString nameOf(uid_t uid) {
    const passwd* entry = getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("user ID %1").arg(uid);
}

} // namespace
#endif

// A folder that everyone may write to (1777) and that another user owns, as /tmp is root's: that user
// puts a link named zentrel.ini there that leads to a file of the user's.
void TestSettingsFile::linkOfAnotherUserIsNeitherReadNorWritten_data() {
    // In the chained case zentrel.ini is the user's own link to "planted", which is the other
    // user's link to notes.txt. Looking at the owner of the first link alone would let it through.
    QTest::addColumn<bool>("chained");
    QTest::newRow("the settings file is the other user's link") << false;
    QTest::newRow("the user's own link leads to the other user's") << true;
}

void TestSettingsFile::linkOfAnotherUserIsNeitherReadNorWritten() {
#ifdef _WIN32
    QSKIP("symbolic links are not the settings file's concern on Windows");
#else
    QFETCH(bool, chained);
    if (geteuid() != 0)
        QSKIP("giving a link to another user (lchown) takes root; CI runs this as root");
    TempWorkingDir home;
    const QString secret = home.filePath(QStringLiteral("notes.txt"));
    home.write(QStringLiteral("notes.txt"), "my own text\r\n");
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("shared")));
    const QString shared = home.filePath(QStringLiteral("shared"));
    QCOMPARE(chown(QFile::encodeName(shared).constData(), kOtherUser, kOtherUser), 0);
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString planted = shared + QStringLiteral("/planted");
    // Where the other user's link goes depends on the case: under the settings file's own name, or
    // under "planted", to which the next step adds the user's own link.
    QVERIFY(plantLink(secret, chained ? planted : shared + QStringLiteral("/zentrel.ini"), kOtherUser));
    if (chained)
        QVERIFY(QFile::link(planted, shared + QStringLiteral("/zentrel.ini")));
    // SettingsFile looks in the working folder, so the shared folder has to become that folder
    // before the calls below.
    QVERIFY(QDir::setCurrent(shared));
    const QString path = shared + QStringLiteral("/zentrel.ini");
    // The reason names the link that belongs to the other user, which in the chained case is
    // "planted", while "Cannot open" and "Cannot write" name zentrel.ini.
    const QString reason = QStringLiteral("%1 is a symbolic link owned by another user (%2), which Zentrel "
                                          "neither reads nor writes through")
                               .arg(chained ? planted : path, nameOf(kOtherUser));

    SettingsFile file;
    QString readMessage;
    try {
        file.ReadSettingsFile();
    } catch (const InOutError& error) {
        readMessage = QString::fromUtf8(error.what());
    }
    QCOMPARE(readMessage, QStringLiteral("Cannot open %1: %2").arg(path, reason));
    // A refused reading must leave no bytes of the link's target behind in the object.
    QVERIFY(file.SettingsLine().isEmpty());
    QString writeMessage;
    try {
        file.WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/70"));
    } catch (const InOutError& error) {
        writeMessage = QString::fromUtf8(error.what());
    }
    QCOMPARE(writeMessage, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    QCOMPARE(home.read(QStringLiteral("notes.txt")), QByteArray("my own text\r\n"));
    const QFileInfo link(chained ? planted : path);
    QVERIFY(link.isSymLink());
    QCOMPARE(link.symLinkTarget(), secret);
    // lstat describes the link itself, where stat would follow it to notes.txt. An unchanged owner
    // shows that the link was not replaced by one of the user's.
    struct stat linkStatus {};
    QCOMPARE(lstat(QFile::encodeName(link.filePath()).constData(), &linkStatus), 0);
    QCOMPARE(linkStatus.st_uid, kOtherUser);
    // Besides the links nothing may be left in the shared folder, in particular no half-made save.
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             chained ? QStringList({"planted", "zentrel.ini"}) : QStringList{"zentrel.ini"});
    // Goes back to the outer folder, so that the working folder is no longer one that lies inside
    // home when home is destroyed.
    QVERIFY(QDir::setCurrent(home.path()));
#endif
}

// The other user plants the link again and again while the user saves and reads: a save or a reading that
// looked at the name while it was a regular file must not go through the link that has taken it since.
void TestSettingsFile::linkPlantedWhileSavingAndReadingIsNeverFollowed() {
#ifdef _WIN32
    QSKIP("symbolic links are not the settings file's concern on Windows");
#else
    if (geteuid() != 0)
        QSKIP("giving a link to another user (lchown) takes root; CI runs this as root");
    TempWorkingDir home;
    home.write(QStringLiteral("notes.txt"), "my own text\r\n");
    // The paths are made absolute and encoded up front, as the planting thread passes them
    // straight to system calls.
    const QByteArray secret = QFile::encodeName(home.filePath(QStringLiteral("notes.txt")));
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("shared")));
    const QString shared = home.filePath(QStringLiteral("shared"));
    QCOMPARE(chown(QFile::encodeName(shared).constData(), kOtherUser, kOtherUser), 0);
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QVERIFY(QDir::setCurrent(shared));
    const QByteArray planted = QFile::encodeName(shared + QStringLiteral("/planted"));
    const QByteArray name = QFile::encodeName(shared + QStringLiteral("/zentrel.ini"));
    const QByteArray regular = QFile::encodeName(shared + QStringLiteral("/regular"));
    std::atomic<bool> stop{false};
    std::atomic<int> plantings{0};
    // The name turns from a regular file into the link and back as fast as the system renames, so that
    // saves look at it as the one and find the other moments later.
    std::thread planter([&] {
        while (!stop) {
            if (symlink(secret.constData(), planted.constData()) == 0 &&
                lchown(planted.constData(), kOtherUser, kOtherUser) == 0 &&
                rename(planted.constData(), name.constData()) == 0)
                ++plantings;
            const int fd = open(regular.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
                close(fd);
            rename(regular.constData(), name.constData());
        }
    });
    int saved = 0;
    int refused = 0;
    QElapsedTimer clock;
    clock.start();
    int readThrough = 0;
    // Ends after 1.5 seconds or 3000 attempts, whichever comes first. There must be no QVERIFY or
    // QCOMPARE between the start of the thread and join: a failed check returns, and destroying a
    // thread that is still joinable ends the whole program.
    while (clock.elapsed() < 1500 && saved + refused < 3000) {
        try {
            SettingsFile().WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/70"));
            // Both outcomes are accepted, as either may be right depending on what the name was at
            // that moment. What counts is checked after the loop.
            ++saved;
        } catch (const InOutError&) {
            ++refused;
        }
        // A start at such a moment reads the file it looked at, or says why not; never the link's target.
        try {
            SettingsFile file;
            file.ReadSettingsFile();
            // The first 30 characters are enough to recognise notes.txt by its opening words. An
            // empty line or Bob's own line is a proper result here.
            readThrough += file.SettingsLine().startsWith("my own text") ? 1 : 0;
        } catch (const InOutError&) {
        }
    }
    // The thread looks at stop only at the top of its loop, so it finishes the round it is in, and
    // join waits for that. The checks below then see a folder that no longer changes.
    stop = true;
    planter.join();
    // The counts are printed but not checked, since how the two threads interleave differs from
    // run to run.
    qInfo("%d saves, %d refused, %d links planted", saved, refused, plantings.load());
    QCOMPARE(readThrough, 0);
    QCOMPARE(home.read(QStringLiteral("notes.txt")), QByteArray("my own text\r\n"));
    // The planter's round ends by renaming "regular" to zentrel.ini, and "planted" was renamed
    // before that, so any further name would be the remains of a save.
    const QStringList left =
        QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left == QStringList{"zentrel.ini"}, qPrintable(left.join(u' ')));
    QVERIFY(QDir::setCurrent(home.path()));
#endif
}

// A link that the user made works as the file it leads to: read through, and the file it leads to is the
// one replaced, while the link stays.
void TestSettingsFile::linkOfTheUserIsReadAndWrittenThrough() {
#ifdef _WIN32
    QSKIP("symbolic links are not the settings file's concern on Windows");
#else
    const QString failure = runUnprivileged([] {
        TempWorkingDir dir;
        dir.write(QStringLiteral("kept.ini"), "Anna;24/12/65\r\n");
        // The link's target is relative, so it has to be resolved from the folder the link is in.
        // symLinkTarget gives an absolute path, hence the comparison with filePath further down.
        if (!QFile::link(QStringLiteral("kept.ini"), QStringLiteral("zentrel.ini")))
            return QStringLiteral("cannot make the link");
        SettingsFile file;
        const std::optional<SettingsTexts> texts = file.ReadSettingsFile();
        if (!texts || texts->name != QStringLiteral("Anna") || texts->date != QStringLiteral("24/12/65"))
            return QStringLiteral("the file the link leads to was not read");
        file.WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/70"));
        if (dir.read(QStringLiteral("kept.ini")) != "Bob;01/02/70\r\n")
            return QStringLiteral("the file the link leads to was not replaced");
        const QFileInfo link(dir.filePath(QStringLiteral("zentrel.ini")));
        if (!link.isSymLink() || link.symLinkTarget() != dir.filePath(QStringLiteral("kept.ini")))
            return QStringLiteral("the link did not stay");
        // Exactly the target and the link: the file made for the save must be gone, whether it was
        // made beside the one or the other.
        const QStringList entries =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (entries != QStringList({"kept.ini", "zentrel.ini"}))
            return QStringLiteral("left: ") + entries.join(u' ');
        return QString();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
#endif
}

void TestSettingsFile::fullDiskKeepsThePreviousFile_data() {
    QTest::addColumn<int>("room");
    // The line to be written, "Bob;01/02/03" with CR LF, has 14 bytes. Room for 0, for 5 ("Bob;0")
    // or for 13, where just the final LF is missing, is too little each time.
    QTest::newRow("no byte fits") << 0;
    QTest::newRow("part of the line fits") << 5;
    QTest::newRow("all but the line end fits") << 13;
}

void TestSettingsFile::fullDiskKeepsThePreviousFile() {
#ifdef _WIN32
    QSKIP("no file size limit on Windows");
#else
    QFETCH(int, room);
    TempWorkingDir dir;
    // The old file has 26 bytes and is written before the limit applies. A save that cut it and
    // wrote in place would destroy it and then fail.
    const QByteArray previous("Abcdefghijklmno;24/12/65\r\n");
    dir.write(QStringLiteral("zentrel.ini"), previous);
    // A limit on the file size makes a write fail part of the way, as a full disk would, but with
    // the system's message "File too large". The lambda again returns an empty string for success.
    const QString failure = runWithFileSizeLimit(room, [&dir] {
        try {
            SettingsFile().WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/03"));
        } catch (const InOutError& error) {
            const QString expected = QStringLiteral("Cannot write %1: File too large")
                                         .arg(dir.filePath(QStringLiteral("zentrel.ini")));
            return QString::fromUtf8(error.what()) == expected
                       ? QString()
                       : QStringLiteral("wrong message: ") + QString::fromUtf8(error.what());
        }
        return QStringLiteral("a write past the file size limit raised nothing");
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), previous);
    // The part that did fit must not stay behind as a file of its own.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zentrel.ini"});
#endif
}

void TestSettingsFile::notARegularFileIsNeverWritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
#ifndef _WIN32
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a device") << "device";
    QTest::newRow("link to a folder") << "folderlink";
    QTest::newRow("dangling link") << "dangling";
#endif
}

// Where reading such a name just returns no value, writing must throw and leave the name as it is.
// Replacing it would delete something that is not a settings file.
void TestSettingsFile::notARegularFileIsNeverWritten() {
    QFETCH(QString, kind);
    // Unprivileged, so that a write through the link to a device could never replace the device itself.
    const QString failure = runUnprivileged([&kind] {
        TempWorkingDir dir;
        const QString name = QStringLiteral("zentrel.ini");
        const QString path = dir.filePath(name);
        // Stays false for a kind that no branch knows, so a row with a misspelled kind is reported
        // as a missing fixture instead of passing unnoticed.
        bool made = false;
        if (kind == QStringLiteral("folder"))
            made = QDir(dir.path()).mkdir(name);
#ifndef _WIN32
        else if (kind == QStringLiteral("fifo"))
            made = mkfifo("zentrel.ini", 0600) == 0;
        else if (kind == QStringLiteral("device"))
            made = QFile::link(QStringLiteral("/dev/null"), name);
        else if (kind == QStringLiteral("folderlink"))
            made = QDir(dir.path()).mkdir(QStringLiteral("elsewhere")) &&
                   QFile::link(dir.filePath(QStringLiteral("elsewhere")), name);
        else if (kind == QStringLiteral("dangling"))
            made = QFile::link(dir.filePath(QStringLiteral("nothing")), name);
#endif
        if (!made)
            return QStringLiteral("cannot make the fixture");
        // Taken before the write and compared with a second QFileInfo afterwards; a single object
        // could answer from the values it has cached.
        const QFileInfo before(path);
        QString message;
        try {
            SettingsFile().WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/03"));
        } catch (const InOutError& error) {
            message = QString::fromUtf8(error.what());
        }
        const QString expected = QStringLiteral("Cannot write %1: Not a regular file").arg(path);
        if (message != expected)
            return QStringLiteral("expected \"%1\", got \"%2\"").arg(expected, message);
        const QFileInfo after(path);
        if (after.isSymLink() != before.isSymLink() || after.symLinkTarget() != before.symLinkTarget() ||
            after.isDir() != before.isDir() || after.isFile() != before.isFile())
            return QStringLiteral("the name was touched");
        const QStringList entries =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        // The first part catches a write that created the target of the dangling link. The second
        // catches a file made in the linked folder: count includes "." and "..", so an empty
        // folder gives 2, and one that does not exist gives 0.
        if (entries.contains(QStringLiteral("nothing")) || QDir(dir.filePath("elsewhere")).count() > 2)
            return QStringLiteral("a file was made through the link");
        return QString();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
#ifndef _WIN32
    // Checked outside the lambda for each kind: /dev/null must still be a character device and not
    // a regular file holding a settings line.
    struct stat device {};
    QCOMPARE(stat("/dev/null", &device), 0);
    QVERIFY(S_ISCHR(device.st_mode));
#endif
}

void TestSettingsFile::removedWorkingFolderSaysSo() {
#ifdef _WIN32
    QSKIP("Windows keeps a working folder from being removed");
#else
    TempWorkingDir dir;
    // The path is worked out while the folder still exists, because the message must show it in
    // full even after the folder is gone.
    const QString path = dir.filePath(QStringLiteral("zentrel.ini"));
    SettingsFile file;
    // A first save succeeds with the same object, so the failure of the second can only come from
    // the removal in between.
    file.WriteSettingsFile(QStringLiteral("Anna"), QStringLiteral("24/12/65"));
    QVERIFY(QDir(dir.path()).removeRecursively());
    try {
        file.WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/03"));
        QFAIL("a write into a removed folder raised nothing");
    } catch (const InOutError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Cannot write %1: The working folder has been removed").arg(path));
    }
#endif
}

void TestSettingsFile::hugeFileReadsLikeItsFirst30Characters() {
    TempWorkingDir dir;
    // 20 letters, the semicolon and the 8 characters of the date make 29, so the 30th character is
    // the CR, and head.left(30) ends with it.
    const QByteArray head("Abcdefghijklmnopqrst;01/02/03\r\n");
    {
        QFile file(dir.filePath(QStringLiteral("zentrel.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(head) == head.size());
        // resize extends the file to 100 million bytes without writing them one by one. The inner
        // block then closes the file, so that the head is on disk before it is read.
        QVERIFY(file.resize(100 * 1000 * 1000));
    }
    SettingsFile file;
    const std::optional<SettingsTexts> texts = file.ReadSettingsFile();
    QVERIFY(texts);
    QCOMPARE(file.SettingsLine(), head.left(30));
    QCOMPARE(texts->name, QStringLiteral("Abcdefghijklmnopqrst"));
    QCOMPARE(texts->date, QStringLiteral("01/02/03"));
}

// The guiless variant creates a QCoreApplication, so the tests need no display. The .moc file has
// to be included after it because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
