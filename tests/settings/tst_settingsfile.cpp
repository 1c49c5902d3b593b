#include "settings/inouterror.h"
#include "settings/settingsfile.h"

#include "tempworkingdir.h"
#include "unprivileged.h"

#include <QtTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace zentrel;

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
    void writeFailureKeepsThePreviousFile();
    void readFailureRaises();
    void hugeFileReadsLikeItsFirst30Characters();
};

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
    QTest::newRow("date cut by the 30th character")
        << QByteArray("Abcdefghijklmnopqrstuvw;24/12/65\r\n") << "Abcdefghijklmnopqrstuvw"
        << "24/12/" << QByteArray("Abcdefghijklmnopqrstuvw;24/12/");
    QTest::newRow("no semicolon") << QByteArray("  24/12/65xyz\r\n") << ""
                                  << "24/12/" << QByteArray("  24/12/65xyz\r\n");
    QTest::newRow("begins with semicolon") << QByteArray(";24/12/65\r\n") << ""
                                           << "24/12/65" << QByteArray(";24/12/65\r\n");
    QTest::newRow("empty file") << QByteArray() << ""
                                << "" << QByteArray();
    QTest::newRow("ctrl-z ends the reading") << QByteArray("Anna;24/1\x1a"
                                                           "2/65\r\n")
                                             << "Anna"
                                             << "24/1" << QByteArray("Anna;24/1");
    QTest::newRow("short date takes the line end") << QByteArray("Anna;1/2/65\r\nmore") << "Anna"
                                                   << "1/2/65" << QByteArray("Anna;1/2/65\r\nmore");
    QTest::newRow("name with semicolon") << QByteArray("An;na;24/12/65\r\n") << "An"
                                         << "na;24/12" << QByteArray("An;na;24/12/65\r\n");
    QTest::newRow("several lines, first semicolon counts")
        << QByteArray("Anna\r\nBob;01/02/03\r\nC;04/05/06\r\n") << "Anna\r\nBob"
        << "01/02/03" << QByteArray("Anna\r\nBob;01/02/03\r\nC;04/05/06");
    QTest::newRow("blanks and controls trimmed") << QByteArray(" \tAnna \x01;  24/12/65 \r\n") << "Anna"
                                                 << "24/12/" << QByteArray(" \tAnna \x01;  24/12/65 \r\n");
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
    QVERIFY(texts);
    QCOMPARE(texts->name, name);
    QCOMPARE(texts->date, date);
    QCOMPARE(file.SettingsLine(), line);
}

void TestSettingsFile::missingFileIsTheFirstRun() {
    TempWorkingDir dir;
    SettingsFile file;
    QVERIFY(!file.ReadSettingsFile());
    QVERIFY(file.SettingsLine().isEmpty());
}

void TestSettingsFile::onlyARegularFileCounts() {
    TempWorkingDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zentrel.ini")));
    QVERIFY(!SettingsFile().ReadSettingsFile());
#ifndef _WIN32
    TempWorkingDir fifoDir;
    QCOMPARE(mkfifo("zentrel.ini", 0600), 0);
    // Opening a FIFO with no writer would block for ever; it must not be opened at all.
    QVERIFY(!SettingsFile().ReadSettingsFile());
    TempWorkingDir deviceDir;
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
    QTest::newRow("1252 specials") << QString::fromUtf8("Œuvre€š") << "02/03/04";
    QTest::newRow("15 characters") << "Abcdefghijklmno"
                                   << "31/12/99";
}

void TestSettingsFile::roundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, date);
    TempWorkingDir dir;
    SettingsFile().WriteSettingsFile(name, date);
    const std::optional<SettingsTexts> texts = SettingsFile().ReadSettingsFile();
    QVERIFY(texts);
    QCOMPARE(texts->name, name);
    QCOMPARE(texts->date, date);
}

void TestSettingsFile::writeIsExactBytes() {
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), QByteArray(200, 'x'));
    SettingsFile().WriteSettingsFile(QStringLiteral("Anna"), QStringLiteral("24/12/65"));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
    SettingsFile().WriteSettingsFile(QString::fromUtf8("Éric"), QStringLiteral("24/12/65"));
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("\xc9ric;24/12/65\r\n"));
}

void TestSettingsFile::nameOutsideTheCodePageWritesNothing() {
    TempWorkingDir dir;
    dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
    try {
        SettingsFile().WriteSettingsFile(QString::fromUtf8("Łukasz"), QStringLiteral("01/02/03"));
        QFAIL("a name outside the code page was written");
    } catch (const InOutError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QString::fromUtf8("The character \"Ł\" (U+0141) cannot be stored in the settings file"));
    }
    QCOMPARE(dir.read(QStringLiteral("zentrel.ini")), QByteArray("Anna;24/12/65\r\n"));
}

void TestSettingsFile::writeFailureKeepsThePreviousFile() {
    const QString failure = runUnprivileged([] {
        TempWorkingDir dir;
        dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
        if (!QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner))
            return QStringLiteral("cannot make the folder read-only");
        QString message;
        try {
            SettingsFile().WriteSettingsFile(QStringLiteral("Bob"), QStringLiteral("01/02/03"));
        } catch (const InOutError& error) {
            message = QString::fromUtf8(error.what());
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!message.contains(QStringLiteral("Permission denied")))
            return QStringLiteral("no input/output error with the reason, got: ") + message;
        if (dir.read(QStringLiteral("zentrel.ini")) != "Anna;24/12/65\r\n")
            return QStringLiteral("the previous file changed");
        return QString();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestSettingsFile::readFailureRaises() {
    const QString failure = runUnprivileged([] {
        TempWorkingDir dir;
        dir.write(QStringLiteral("zentrel.ini"), "Anna;24/12/65\r\n");
        if (!QFile::setPermissions(dir.filePath(QStringLiteral("zentrel.ini")), QFile::WriteOwner))
            return QStringLiteral("cannot make the file unreadable");
        try {
            SettingsFile().ReadSettingsFile();
        } catch (const InOutError& error) {
            return QString::fromUtf8(error.what()).contains(QStringLiteral("Permission denied"))
                       ? QString()
                       : QStringLiteral("wrong reason: ") + QString::fromUtf8(error.what());
        }
        return QStringLiteral("an unreadable file raised nothing");
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestSettingsFile::hugeFileReadsLikeItsFirst30Characters() {
    TempWorkingDir dir;
    const QByteArray head("Abcdefghijklmnopqrst;01/02/03\r\n");
    {
        QFile file(dir.filePath(QStringLiteral("zentrel.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(head) == head.size());
        QVERIFY(file.resize(100 * 1000 * 1000));
    }
    SettingsFile file;
    const std::optional<SettingsTexts> texts = file.ReadSettingsFile();
    QVERIFY(texts);
    QCOMPARE(file.SettingsLine(), head.left(30));
    QCOMPARE(texts->name, QStringLiteral("Abcdefghijklmnopqrst"));
    QCOMPARE(texts->date, QStringLiteral("01/02/03"));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
