#include "install/desktopgroups.h"
#include "install/progman.h"

#include "unprivileged.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zentrel;

namespace {

// Records what reaches the host, one list of command texts a conversation.
class RecordingTransport final : public GroupTransport {
  public:
    bool open() override {
        if (!answers)
            return false;
        conversations.append(QStringList());
        return true;
    }
    bool execute(const QString& command) override {
        conversations.last().append(command);
        return !refused.contains(command.section(u'(', 0, 0));
    }
    void close() override { ++closed; }

    bool answers = true;
    QStringList refused; // command names ("[CreateGroup") that are not handed over
    QList<QStringList> conversations;
    int closed = 0;
};

// The two runs of the first-run sequence.
void installBoth(TProgMan& installer, const QString& item) {
    installer.programItems.append(item);
    installer.InstallGroup();
    installer.programGroup = QStringLiteral("Zentrel");
    installer.ShowGroup = TActivateType::iconizeNoActivate;
    installer.InstallGroup();
}

// Both runs through the interpreter into the XDG folders of a home; how many AddItem commands were not
// handed over.
int installEntries(const QTemporaryDir& home, const QString& work, const QString& program) {
    DesktopGroupInterpreter interpreter(work, home.filePath("config"), home.filePath("data"));
    TProgMan installer(interpreter);
    int itemErrors = 0;
    installer.OnItemError = [&] { ++itemErrors; };
    installBoth(installer, TProgMan::itemText(program, QStringLiteral("Zentrel by Malvo")));
    return itemErrors;
}

void writeFixture(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

// desktop-file-validate's complaints about an entry; empty when it has none.
QString validationReport(const QString& entry) {
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    if (!validate.waitForFinished())
        return QStringLiteral("desktop-file-validate did not finish");
    const QString report =
        QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
    return validate.exitCode() == 0 && !report.contains(QStringLiteral("error"))
               ? QString()
               : report + QStringLiteral(" (exit code %1)").arg(validate.exitCode());
}

// Reads a desktop entry value back through the Desktop Entry rules: the string escapes, then for Exec the
// quoting of its one argument and the doubled percent sign.
QString unescapeString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out += next == u's'   ? QChar(u' ')
                   : next == u't' ? QChar(u'\t')
                   : next == u'n' ? QChar(u'\n')
                                  : next;
        } else {
            out += value.at(i);
        }
    }
    return out;
}

QString unquoteExec(const QString& value) {
    const QString text = unescapeString(value);
    QString out;
    if (text.startsWith(u'"')) {
        for (qsizetype i = 1; i < text.size() - 1; ++i) {
            if (text.at(i) == u'\\')
                ++i;
            out += text.at(i);
        }
    } else {
        out = text;
    }
    return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QString> readEntry(const QString& path) {
    QMap<QString, QString> keys;
    for (const QByteArray& line : readFile(path).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return keys;
}

} // namespace

class TestProgMan : public QObject {
    Q_OBJECT

  private slots:
    void sixCommandsOverTwoConversations();
    void programFile_data();
    void programFile();
    void showGroupSentWhenCreateGroupFails();
    void noServerAtAll();
    void secondFirstRunSendsTheSixAgain();
    void quotedCommandLineStaysWhole();
    void desktopEntries_data();
    void desktopEntries();
    void lineBreakIsRefused();
    void keepsTheUsersOffSwitch_data();
    void keepsTheUsersOffSwitch();
    void fullDiskKeepsTheEntries_data();
    void fullDiskKeepsTheEntries();
    void runningAgainReplacesTheSameFiles();
};

void TestProgMan::sixCommandsOverTwoConversations() {
    RecordingTransport transport;
    TProgMan installer(transport);
    installBoth(installer, QStringLiteral("C:\\ZENTREL\\zentrel.exe,Zentrel by Malvo"));
    QCOMPARE(transport.conversations.size(), 2);
    QCOMPARE(transport.closed, 2);
    QCOMPARE(transport.conversations[0],
             QStringList({"[CreateGroup(Startup)]\r\n", "[ShowGroup(Startup,1)]\r\n",
                          "[AddItem(C:\\ZENTREL\\zentrel.exe,Zentrel by Malvo)]\r\n"}));
    QCOMPARE(transport.conversations[1],
             QStringList({"[CreateGroup(Zentrel)]\r\n", "[ShowGroup(Zentrel,7)]\r\n",
                          "[AddItem(C:\\ZENTREL\\zentrel.exe,Zentrel by Malvo)]\r\n"}));
    QCOMPARE(installer.programItems.size(), 1);
}

void TestProgMan::programFile_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    QTest::newRow("folder") << "C:\\ZENTREL"
                            << "C:\\ZENTREL\\zentrel.exe";
    QTest::newRow("drive root") << "C:\\"
                                << "C:\\zentrel.exe";
    const QString deep = QStringLiteral("C:\\") + QString(139, u'd') + QStringLiteral("\\FOLDER");
    QTest::newRow("150 characters") << deep << deep + "\\zentrel.exe";
}

void TestProgMan::programFile() {
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QCOMPARE(TProgMan::windowsProgramFile(directory), file);
    RecordingTransport transport;
    TProgMan installer(transport);
    installBoth(installer, TProgMan::itemText(TProgMan::windowsProgramFile(directory), "Zentrel by Malvo"));
    QCOMPARE(transport.conversations[1].last(), "[AddItem(" + file + ",Zentrel by Malvo)]\r\n");
}

void TestProgMan::showGroupSentWhenCreateGroupFails() {
    RecordingTransport transport;
    transport.refused = QStringList{"[CreateGroup", "[AddItem"};
    TProgMan installer(transport);
    int groupErrors = 0;
    int itemErrors = 0;
    installer.OnGroupError = [&] { ++groupErrors; };
    installer.OnItemError = [&] { ++itemErrors; };
    installer.programItems.append(QStringLiteral("C:\\zentrel.exe,Zentrel by Malvo"));
    installer.InstallGroup();
    QCOMPARE(transport.conversations[0].size(), 3);
    QCOMPARE(transport.conversations[0][1], QStringLiteral("[ShowGroup(Startup,1)]\r\n"));
    QCOMPARE(groupErrors, 1);
    QCOMPARE(itemErrors, 1);
}

void TestProgMan::noServerAtAll() {
    RecordingTransport transport;
    transport.answers = false;
    TProgMan installer(transport);
    installBoth(installer, QStringLiteral("C:\\zentrel.exe,Zentrel by Malvo"));
    QVERIFY(transport.conversations.isEmpty());
    QCOMPARE(transport.closed, 0);
}

void TestProgMan::secondFirstRunSendsTheSixAgain() {
    RecordingTransport transport;
    for (int run = 0; run < 2; ++run) {
        TProgMan installer(transport);
        installBoth(installer, QStringLiteral("C:\\ZENTREL\\zentrel.exe,Zentrel by Malvo"));
    }
    QCOMPARE(transport.conversations.size(), 4);
    QCOMPARE(transport.conversations[2], transport.conversations[0]);
    QCOMPARE(transport.conversations[3], transport.conversations[1]);
}

void TestProgMan::quotedCommandLineStaysWhole() {
    const QString item = TProgMan::itemText(QStringLiteral("/home/a b/x,y (1)/zentrel"), "Zentrel by Malvo");
    QCOMPARE(item, QStringLiteral("\"/home/a b/x,y (1)/zentrel\",Zentrel by Malvo"));
    QCOMPARE(TProgMan::splitItem(item),
             QStringList({"\"/home/a b/x,y (1)/zentrel\"", "Zentrel by Malvo", ""}));
    QCOMPARE(TProgMan::itemText(QStringLiteral("/usr/bin/zentrel"), "Z"),
             QStringLiteral("/usr/bin/zentrel,Z"));
    // A long command text goes to the interpreter whole.
    RecordingTransport transport;
    TProgMan installer(transport);
    const QString longPath = QStringLiteral("/") + QString(300, u'p') + QStringLiteral("/zentrel");
    installer.programItems.append(TProgMan::itemText(longPath, "Zentrel by Malvo"));
    installer.InstallGroup();
    QVERIFY(transport.conversations[0].last().contains(longPath));
}

void TestProgMan::desktopEntries_data() {
    QTest::addColumn<QString>("folder");
    // The program's folder inside the home; empty for a folder "bin dir" inside the working folder.
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("written");
    const QString undecodable = QFile::decodeName(QByteArray("caf\xe9"));
    QTest::newRow("plain") << "zentrel" << QString() << true;
    QTest::newRow("blanks") << "my folder/with  two" << QString() << true;
    QTest::newRow("quotes in the working folder") << "it's \"quoted\""
                                                  << "programs" << true;
    QTest::newRow("single quote") << "it's" << QString() << true;
    QTest::newRow("backslashes") << "back\\slash\\\\twice" << QString() << true;
    QTest::newRow("dollar and backticks") << "$HOME `id` $(id)" << QString() << true;
    QTest::newRow("percent in the working folder") << "100% %f %u"
                                                   << "programs" << true;
    QTest::newRow("commas and parentheses") << "a,b (c)" << QString() << true;
    QTest::newRow("shell characters") << "a;b|c&d<e>f~g*h?i#j" << QString() << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ünïcødé Łódź 日本") << QString() << true;
    QTest::newRow("leading blank") << " lead" << QString() << true;
    QTest::newRow("quote in the program's folder") << "zentrel"
                                                   << "redirect/a\"b" << false;
    QTest::newRow("quote, comma and blank in the program's folder") << "zentrel"
                                                                    << "a \"b,c\" d" << false;
    QTest::newRow("percent in the program's folder") << "zentrel"
                                                     << "100% %f" << false;
    QTest::newRow("working folder that is not UTF-8") << undecodable << "programs" << false;
    QTest::newRow("program's folder that is not UTF-8") << "zentrel" << undecodable << false;
}

void TestProgMan::desktopEntries() {
    QFETCH(QString, folder);
    QFETCH(QString, programFolder);
    QFETCH(bool, written);
    QTemporaryDir home;
    const QString work = home.filePath(QStringLiteral("work/") + folder);
    const QString program =
        (programFolder.isEmpty() ? work + QStringLiteral("/bin dir") : home.filePath(programFolder)) +
        QStringLiteral("/zentrel");
    const int itemErrors = installEntries(home, work, program);
    const QStringList entries{home.filePath("config/autostart/zentrel.desktop"),
                              home.filePath("data/applications/zentrel.desktop")};
    if (!written) {
        QCOMPARE(itemErrors, 2);
        for (const QString& entry : entries)
            QVERIFY2(!QFile::exists(entry), qPrintable(QString::fromUtf8(readFile(entry))));
        return;
    }
    QCOMPARE(itemErrors, 0);
    // A stand-in for the program that tells where it was started from and in which folder.
    QVERIFY(QDir().mkpath(work));
    const QString record = home.filePath(QStringLiteral("launched"));
    writeFixture(program, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$(pwd -P)\" > '" +
                              QFile::encodeName(record) + "'\n");
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const QString& entry : entries) {
        const QMap<QString, QString> keys = readEntry(entry);
        QCOMPARE(keys.value("Name"), QStringLiteral("Zentrel by Malvo"));
        QCOMPARE(unquoteExec(keys.value("Exec")), program);
        QCOMPARE(unescapeString(keys.value("Path")), work);
        QCOMPARE(keys.value("Icon"), QStringLiteral("zentrel"));
        // The start at logon waits for the panel; the menu entry starts at once.
        const bool autostart = entry == entries[0];
        QCOMPARE(keys.value("X-KDE-autostart-after"), autostart ? QStringLiteral("panel") : QString());
        QCOMPARE(keys.value("X-LXQt-Need-Tray"), autostart ? QStringLiteral("true") : QString());
        QCOMPARE(keys.value("X-GNOME-Autostart-Delay"), autostart ? QStringLiteral("3") : QString());
        const QString report = validationReport(entry);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        // GLib's own reading of the entry starts this program, and no other, in the working folder.
        QFile::remove(record);
        QProcess launch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
        launch.setProcessEnvironment(environment);
        launch.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
        QVERIFY(launch.waitForFinished());
        QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
        QTRY_VERIFY_WITH_TIMEOUT(readFile(record).endsWith('\n') && readFile(record).count('\n') == 2, 5000);
        QCOMPARE(QString::fromUtf8(readFile(record)), program + u'\n' + work + u'\n');
    }
    QVERIFY(QFile::exists(home.filePath("data/desktop-directories/zentrel-zentrel.directory")));
    QFile menu(home.filePath("config/menus/applications-merged/zentrel-zentrel.menu"));
    QVERIFY(menu.open(QIODevice::ReadOnly));
    const QByteArray menuText = menu.readAll();
    QVERIFY(menuText.contains("<Name>Zentrel</Name>"));
    QVERIFY(menuText.contains("<Filename>zentrel.desktop</Filename>"));
}

void TestProgMan::lineBreakIsRefused() {
    QTemporaryDir home;
    QCOMPARE(installEntries(home, home.filePath("work\nExec=evil"), QStringLiteral("/usr/bin/zentrel")), 2);
    QVERIFY(!QFile::exists(home.filePath("config/autostart/zentrel.desktop")));
    QVERIFY(!QFile::exists(home.filePath("data/applications/zentrel.desktop")));
}

void TestProgMan::runningAgainReplacesTheSameFiles() {
    QTemporaryDir home;
    for (const char* folder : {"first", "second"}) {
        DesktopGroupInterpreter interpreter(home.filePath(QString::fromLatin1(folder)),
                                            home.filePath("config"), home.filePath("data"));
        TProgMan installer(interpreter);
        installBoth(installer, TProgMan::itemText(QStringLiteral("/usr/bin/zentrel"), "Zentrel by Malvo"));
    }
    QCOMPARE(QDir(home.filePath("config/autostart")).entryList(QDir::Files).size(), 1);
    QCOMPARE(QDir(home.filePath("data/applications")).entryList(QDir::Files).size(), 1);
    QCOMPARE(unescapeString(readEntry(home.filePath("config/autostart/zentrel.desktop")).value("Path")),
             home.filePath("second"));
}

void TestProgMan::keepsTheUsersOffSwitch_data() {
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("enabled");
    const QByteArray head("[Desktop Entry]\nType=Application\nName=Zentrel by Malvo\nExec=/old/zentrel\n");
    QTest::newRow("none there") << QByteArray() << QString() << QString();
    QTest::newRow("hidden") << head + "Hidden=true\n"
                            << "true" << QString();
    QTest::newRow("switched off for GNOME") << head + "X-GNOME-Autostart-enabled=false\n"
                                            << QString() << "false";
    QTest::newRow("both, with blanks") << head + "Hidden = true\nX-GNOME-Autostart-enabled= false\n"
                                       << "true"
                                       << "false";
    QTest::newRow("switched on") << head + "Hidden=false\nX-GNOME-Autostart-enabled=true\n"
                                 << QString() << QString();
    QTest::newRow("in another group") << head + "[Desktop Action off]\nHidden=true\n"
                                      << QString() << QString();
}

void TestProgMan::keepsTheUsersOffSwitch() {
    QFETCH(QByteArray, existing);
    QFETCH(QString, hidden);
    QFETCH(QString, enabled);
    QTemporaryDir home;
    const QString entry = home.filePath("config/autostart/zentrel.desktop");
    if (!existing.isEmpty()) {
        QVERIFY(QDir().mkpath(home.filePath("config/autostart")));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existing);
    }
    DesktopGroupInterpreter interpreter(home.filePath("work"), home.filePath("config"),
                                        home.filePath("data"));
    TProgMan installer(interpreter);
    installBoth(installer, TProgMan::itemText(QStringLiteral("/usr/bin/zentrel"), "Zentrel by Malvo"));
    const QMap<QString, QString> keys = readEntry(entry);
    QCOMPARE(keys.value("Exec"), QStringLiteral("/usr/bin/zentrel"));
    QCOMPARE(keys.value("Hidden"), hidden);
    QCOMPARE(keys.value("X-GNOME-Autostart-enabled"), enabled);
    const QString report = validationReport(entry);
    QVERIFY2(report.isEmpty(), qPrintable(report));
    // The menu entry is the user's way to start the program by hand: never switched off.
    QVERIFY(!readEntry(home.filePath("data/applications/zentrel.desktop")).contains("Hidden"));
}

void TestProgMan::fullDiskKeepsTheEntries_data() {
    QTest::addColumn<int>("room");
    QTest::newRow("no byte fits") << 0;
    QTest::newRow("part of an entry fits") << 40;
}

void TestProgMan::fullDiskKeepsTheEntries() {
#ifdef _WIN32
    QSKIP("no file size limit on Windows");
#else
    QFETCH(int, room);
    QTemporaryDir home;
    const QString entry = home.filePath("config/autostart/zentrel.desktop");
    const QByteArray previous(
        "[Desktop Entry]\nType=Application\nName=Zentrel by Malvo\nExec=/old/zentrel\n");
    writeFixture(entry, previous);
    QVERIFY(QDir().mkpath(home.filePath("data/applications")));
    const QString failure = runWithFileSizeLimit(room, [&home] {
        const int itemErrors =
            installEntries(home, home.filePath("work"), QStringLiteral("/usr/bin/zentrel"));
        return itemErrors == 2 ? QString()
                               : QStringLiteral("%1 items reported as not handed over").arg(itemErrors);
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(readFile(entry), previous);
    QCOMPARE(QDir(home.filePath("config/autostart")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"zentrel.desktop"});
    QCOMPARE(QDir(home.filePath("data/applications")).entryList(QDir::Files | QDir::Hidden), QStringList());
#endif
}

QTEST_GUILESS_MAIN(TestProgMan)
#include "tst_progman.moc"
