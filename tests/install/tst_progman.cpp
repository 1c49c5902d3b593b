#include "install/desktopgroups.h"
#include "install/progman.h"
#include "install/programgroups.h"

#include "unprivileged.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zentrel;

namespace {

// Records what reaches the host, one list of command texts a conversation.
class RecordingTransport final : public GroupTransport {
  public:
    // A refused opening leaves no trace in conversations, so the size of that list counts the
    // openings that succeeded.
    bool open() override {
        if (!answers)
            return false;
        // The new list must be there before the first execute, which appends to the last one and
        // would have nothing to append to.
        conversations.append(QStringList());
        return true;
    }
    // The command is recorded before it is judged, so a refused one still shows up in
    // conversations. The name is the text before the first parenthesis, bracket included:
    // "[CreateGroup(Startup)]" is looked up as "[CreateGroup".
    bool execute(const QString& command) override {
        conversations.last().append(command);
        return !refused.contains(command.section(u'(', 0, 0));
    }
    // Counted rather than tied to a conversation: tests compare the count with the number of
    // conversations opened, which shows whether each opening was paired with a close.
    void close() override { ++closed; }

    // Has to be set before the installer runs, since open reads it at each attempt.
    bool answers = true;
    QStringList refused; // command names ("[CreateGroup") that are not handed over
    // The outer index is the conversation, the inner one the place of the command in it, so [1][0]
    // is the first command of the second group.
    QList<QStringList> conversations;
    int closed = 0;
};

// The two runs of the first-run sequence.
void installBoth(TProgMan& installer, const QString& item) {
    // Appended once for both runs: the installer keeps its items after InstallGroup. The first run
    // relies on the installer's initial group and show state, which reach the transport as
    // "Startup" and 1; the second sets both, and its state arrives as 7.
    installer.programItems.append(item);
    installer.InstallGroup();
    installer.programGroup = QStringLiteral("Zentrel");
    installer.ShowGroup = TActivateType::iconizeNoActivate;
    installer.InstallGroup();
}

// Both runs through the program's own interpreter into the XDG folders of a home; how many AddItem
// commands were not handed over.
int installEntries(const QTemporaryDir& home, const QString& work, const QString& program) {
    // Set before the interpreter is made, so that whenever it looks the folders up it finds this
    // home. They stay set afterwards, and processes started later, such as gio, inherit them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    // Declared ahead of the installer, which works on a reference to it, so that it is destroyed
    // after the installer.
    const std::unique_ptr<GroupTransport> interpreter = ProgramGroupInstaller::platformTransport(work);
    TProgMan installer(*interpreter);
    int itemErrors = 0;
    // Two runs with one item each give at most 2 here: 0 means both AddItem commands were handed
    // over, 2 that neither the logon entry nor the menu entry was accepted.
    installer.OnItemError = [&] { ++itemErrors; };
    installBoth(installer, TProgMan::itemText(program, QStringLiteral("Zentrel by Malvo")));
    return itemErrors;
}

// Where the program's entries go in a home, and where an older version put them.
const QString kAutostart = QStringLiteral("config/autostart/org.malvo.zentrel.desktop");
// Relative to the home, like the paths around it; "config" and "data" are the folders
// installEntries gives to the XDG variables.
const QString kMenuEntry = QStringLiteral("data/applications/org.malvo.zentrel.desktop");
// The order matters: tests take element 0 as the former autostart entry.
const QStringList kFormerEntries{"config/autostart/zentrel.desktop", "data/applications/zentrel.desktop",
                                 "data/desktop-directories/zentrel-zentrel.directory",
                                 "config/menus/applications-merged/zentrel-zentrel.menu"};

// Ends the whole test program on failure. A QVERIFY in a helper would return from the helper alone
// and let the test go on without its fixture.
void writeFixture(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

// desktop-file-validate's complaints about an entry; empty when it has none.
QString validationReport(const QString& entry) {
    // Needs desktop-file-validate on the path.
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    // Also false when the tool could not be started, so a missing tool fails the test instead of
    // passing as an entry without complaints.
    if (!validate.waitForFinished())
        return QStringLiteral("desktop-file-validate did not finish");
    // Both channels are joined, so that a complaint counts wherever the tool prints it.
    const QString report =
        QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
    // Exit code 0 alone is not enough: output with the word "error" fails the entry as well. Other
    // remarks with exit code 0 are let through.
    return validate.exitCode() == 0 && !report.contains(QStringLiteral("error"))
               ? QString()
               : report + QStringLiteral(" (exit code %1)").arg(validate.exitCode());
}

// Reads a desktop entry value back through the Desktop Entry rules: the string escapes, then for Exec the
// quoting of its one argument and the doubled percent sign.
QString unescapeString(const QString& value) {
    // Works from left to right and takes each escape as a pair. Two backslashes and an "s" thus
    // give one backslash and an "s", where a plain replacement of backslash-s would make a blank
    // of the second half. A lone backslash at the very end is kept.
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

// The layers come off in the reverse of the order in which they are put on: string escapes, then
// quotes, then percent signs. One backslash in a quoted path therefore stands as four in the file:
// unescapeString leaves two, and the loop here leaves one.
QString unquoteExec(const QString& value) {
    const QString text = unescapeString(value);
    QString out;
    if (text.startsWith(u'"')) {
        // Starts after the opening quote and stops before the last character, taken to be the
        // closing quote, so the value must be a single quoted argument with nothing after it.
        for (qsizetype i = 1; i < text.size() - 1; ++i) {
            // Inside the quotes a backslash makes the next character literal, whichever it is.
            if (text.at(i) == u'\\')
                ++i;
            out += text.at(i);
        }
    } else {
        out = text;
    }
    // Applies to quoted and unquoted values alike: "100%%" becomes "100%".
    return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// A file that cannot be opened reads as empty, the same as an empty one. Waiting loops may
// therefore poll a file that is not there yet, but a test for absence has to ask QFile::exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A flat reading that disregards groups: a key that occurs in two groups keeps its last value.
// Lines are cut at the first equals sign, so a value may contain others, and nothing is trimmed:
// "Hidden = true" would be stored under "Hidden" with a trailing blank, and a lookup of "Hidden"
// would miss it.
QMap<QString, QString> readEntryText(const QByteArray& text) {
    QMap<QString, QString> keys;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return keys;
}

// For a missing file the map is empty, and value() then gives an empty string for whatever key is
// asked.
QMap<QString, QString> readEntry(const QString& path) {
    return readEntryText(readFile(path));
}

// The menu entry the package installs, as the program carries it.
QMap<QString, QString> installedEntry() {
    // Read from the Qt resources. If the resource were not linked in, the map would be empty,
    // which is why the test that uses it first asks for some keys by name.
    return readEntryText(readFile(QStringLiteral(":/package/org.malvo.zentrel.desktop")));
}

// GLib's own reading of an entry: a launch of it, with no session bus to hand it to.
bool gioLaunches(const QTemporaryDir& home, const QString& entry, QString* error) {
    // Needs gio on the path. On a timeout or a failed start it returns false and leaves the error
    // text as it was.
    QProcess launch;
    // Setting an environment replaces the inherited one whole, so it starts from a copy, which
    // also carries the XDG folders set by installEntries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The address names a socket that does not exist in the home, so a connection to the bus fails
    // and the running session takes no part in the launch.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    launch.setProcessEnvironment(environment);
    launch.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
    if (!launch.waitForFinished())
        return false;
    *error = QString::fromUtf8(launch.readAllStandardError());
    // The exit code means something only after a normal exit, so that is asked first.
    return launch.exitStatus() == QProcess::NormalExit && launch.exitCode() == 0;
}

} // namespace

class TestProgMan : public QObject {
    Q_OBJECT

  private slots:
    void sixCommandsOverTwoConversations();
    void programFile_data();
    void programFile();
    void addItemCommand_data();
    void addItemCommand();
    void showGroupSentWhenCreateGroupFails();
    void noServerAtAll();
    void secondFirstRunSendsTheSixAgain();
    void quotedCommandLineStaysWhole();
    void desktopEntries_data();
    void desktopEntries();
    void entriesCarryTheInstalledKeys();
    void formerEntriesGiveWay();
    void formerEntriesOfThisProgramAreReplacedAtStart_data();
    void formerEntriesOfThisProgramAreReplacedAtStart();
    void lineBreakIsRefused();
    void keepsTheUsersOffSwitch_data();
    void keepsTheUsersOffSwitch();
    void fullDiskKeepsTheEntries_data();
    void fullDiskKeepsTheEntries();
    void runningAgainReplacesTheSameFiles();
};

// Pins down the exact texts: two conversations of three commands, each ending in a carriage return
// and line feed, with the show code 1 for the first group and 7 for the second.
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
    // The item went out twice but is still in the list once: InstallGroup neither consumes nor
    // doubles it.
    QCOMPARE(installer.programItems.size(), 1);
}

void TestProgMan::programFile_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    // What both AddItem commands of the first run on Windows carry after the program file.
    QTest::addColumn<QString>("rest");
    QTest::newRow("folder") << "C:\\ZENTREL"
                            << "C:\\ZENTREL\\zentrel.exe"
                            << ",Zentrel by Malvo,,,,,C:\\ZENTREL";
    QTest::newRow("drive root") << "C:\\"
                                << "C:\\zentrel.exe"
                                << ",Zentrel by Malvo,,,,,C:\\";
    const QString deep = QStringLiteral("C:\\") + QString(139, u'd') + QStringLiteral("\\FOLDER");
    QTest::newRow("150 characters") << deep << deep + "\\zentrel.exe"
                                    << ",Zentrel by Malvo,,,,," + deep;
    // A user's folder with a blank, where the installer puts the program.
    const QString installed = QStringLiteral("C:\\Users\\Anna Berg\\AppData\\Local\\Programs\\Zentrel");
    QTest::newRow("installed for a user with a blank") << installed << installed + "\\zentrel.exe"
                                                       << ",Zentrel by Malvo,,,,,\"" + installed + "\"";
}

void TestProgMan::programFile() {
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QFETCH(QString, rest);
    QCOMPARE(TProgMan::windowsProgramFile(directory), file);
    RecordingTransport transport;
    TProgMan installer(transport);
    installBoth(installer, ProgramGroupInstaller::windowsItemText(directory));
    const QString quotedFile = file.contains(u' ') ? u'"' + file + u'"' : file;
    for (const QStringList& conversation : transport.conversations)
        QCOMPARE(conversation.last(), "[AddItem(" + quotedFile + rest + ")]\r\n");
    // The default folder is AddItem's seventh parameter, as the host reads it.
    const QStringList fields = TProgMan::splitItem(ProgramGroupInstaller::windowsItemText(directory));
    QCOMPARE(fields.size(), 7);
    QCOMPARE(QString(fields[6]).remove(u'"'), directory);
    QCOMPARE(fields[2], QString());
}

void TestProgMan::addItemCommand_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("command");
    QTest::newRow("name") << "C:\\zentrel.exe,Zentrel by Malvo"
                          << "[AddItem(C:\\zentrel.exe,Zentrel by Malvo)]";
    QTest::newRow("no name") << "C:\\zentrel.exe"
                             << "[AddItem(C:\\zentrel.exe)]";
    QTest::newRow("name and icon") << "C:\\zentrel.exe,Z,C:\\z.ico"
                                   << "[AddItem(C:\\zentrel.exe,Z,C:\\z.ico)]";
    QTest::newRow("icon without a name") << "C:\\zentrel.exe,,C:\\z.ico"
                                         << "[AddItem(C:\\zentrel.exe,C:\\z.ico)]";
    QTest::newRow("default folder keeps the places before it") << "C:\\Z\\zentrel.exe,Z,,,,,C:\\Z"
                                                               << "[AddItem(C:\\Z\\zentrel.exe,Z,,,,,C:\\Z)]";
    QTest::newRow("default folder without a name") << "C:\\Z\\zentrel.exe,,,,,,C:\\Z"
                                                   << "[AddItem(C:\\Z\\zentrel.exe,,,,,,C:\\Z)]";
    QTest::newRow("quoted default folder") << "\"C:\\a b\\zentrel.exe\",Z,,,,,\"C:\\a b\""
                                           << "[AddItem(\"C:\\a b\\zentrel.exe\",Z,,,,,\"C:\\a b\")]";
}

void TestProgMan::addItemCommand() {
    QFETCH(QString, item);
    QFETCH(QString, command);
    QCOMPARE(TProgMan::addItemCommand(item), command);
    RecordingTransport transport;
    TProgMan installer(transport);
    installer.programItems.append(item);
    installer.InstallGroup();
    QCOMPARE(transport.conversations[0].last(), command + "\r\n");
}

// A refused CreateGroup must not end the run: ShowGroup and AddItem still follow, so all three
// commands are recorded. Each of the two refused commands reports once, through the handler of its
// own kind.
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

// Both runs try to open and fail. No command may follow, and close must not be called for a
// conversation that was not opened.
void TestProgMan::noServerAtAll() {
    RecordingTransport transport;
    transport.answers = false;
    TProgMan installer(transport);
    installBoth(installer, QStringLiteral("C:\\zentrel.exe,Zentrel by Malvo"));
    QVERIFY(transport.conversations.isEmpty());
    QCOMPARE(transport.closed, 0);
}

// A new installer for each pass stands for a new start of the program, while the shared transport
// collects both: conversations 0 and 1 are the first pass, 2 and 3 the second. Equal texts show
// that nothing is left out because the groups were made before.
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
             QStringList({"\"/home/a b/x,y (1)/zentrel\"", "Zentrel by Malvo", "", "", "", "", ""}));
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
    // Whether both entries are expected; a row with false expects both to be refused, not one of
    // the two.
    QTest::addColumn<bool>("written");
    // In UTF-8 the byte E9 opens a sequence of three, and nothing follows it here, so this name is
    // not valid UTF-8. It serves once as the working folder and once as the program's folder.
    const QString undecodable = QFile::decodeName(QByteArray("caf\xe9"));
    QTest::newRow("plain") << "zentrel" << QString() << true;
    QTest::newRow("blanks") << "my folder/with  two" << QString() << true;
    // The program gets a plain folder of its own here, because a quote is accepted in the working
    // folder but refused in the program's path, as a later row expects. The percent row below is
    // split for the same reason.
    QTest::newRow("quotes in the working folder") << "it's \"quoted\""
                                                  << "programs" << true;
    QTest::newRow("single quote") << "it's" << QString() << true;
    QTest::newRow("backslashes") << "back\\slash\\\\twice" << QString() << true;
    // These would be expanded by a shell; the launch below shows that they arrive as plain
    // characters.
    QTest::newRow("dollar and backticks") << "$HOME `id` $(id)" << QString() << true;
    QTest::newRow("percent in the working folder") << "100% %f %u"
                                                   << "programs" << true;
    QTest::newRow("commas and parentheses") << "a,b (c)" << QString() << true;
    QTest::newRow("shell characters") << "a;b|c&d<e>f~g*h?i#j" << QString() << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ünïcødé Łódź 日本") << QString() << true;
    QTest::newRow("leading blank") << " lead" << QString() << true;
    // From here on the rows expect a refusal: nothing may be written, rather than an entry that
    // starts something else.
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
    // A new home for each row, so that a file left by an accepted row cannot hide a refusal.
    QTemporaryDir home;
    const QString work = home.filePath(QStringLiteral("work/") + folder);
    const QString program =
        (programFolder.isEmpty() ? work + QStringLiteral("/bin dir") : home.filePath(programFolder)) +
        QStringLiteral("/zentrel");
    // The program file does not exist yet at this point: the entries are written from the path
    // alone.
    const int itemErrors = installEntries(home, work, program);
    const QStringList entries{home.filePath(kAutostart), home.filePath(kMenuEntry)};
    if (!written) {
        // One error for each of the two groups, and neither file may exist, not even in part.
        QCOMPARE(itemErrors, 2);
        for (const QString& entry : entries)
            QVERIFY2(!QFile::exists(entry), qPrintable(QString::fromUtf8(readFile(entry))));
        return;
    }
    QCOMPARE(itemErrors, 0);
    // A stand-in for the program that tells where it was started from and in which folder.
    QVERIFY(QDir().mkpath(work));
    const QString record = home.filePath(QStringLiteral("launched"));
    // The script writes two lines, its own path and its folder. pwd -P gives the physical folder,
    // so the comparison below counts on a temporary folder whose path has no symbolic links.
    writeFixture(program, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$(pwd -P)\" > '" +
                              QFile::encodeName(record) + "'\n");
    // Without the execute permission the entry could not be launched.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const QString& entry : entries) {
        const QMap<QString, QString> keys = readEntry(entry);
        QCOMPARE(keys.value("Name"), QStringLiteral("Zentrel by Malvo"));
        QCOMPARE(unquoteExec(keys.value("Exec")), program);
        QCOMPARE(unescapeString(keys.value("TryExec")), program);
        QCOMPARE(unescapeString(keys.value("Path")), work);
        QCOMPARE(keys.value("Icon"), QStringLiteral("org.malvo.zentrel"));
        // The start at logon waits for the panel; the menu entry starts at once.
        const bool autostart = entry == entries[0];
        // value() is empty for a key that is absent, so for the menu entry these three lines ask
        // that the keys are not set.
        QCOMPARE(keys.value("X-KDE-autostart-after"), autostart ? QStringLiteral("panel") : QString());
        QCOMPARE(keys.value("X-LXQt-Need-Tray"), autostart ? QStringLiteral("true") : QString());
        QCOMPARE(keys.value("X-GNOME-Autostart-Delay"), autostart ? QStringLiteral("3") : QString());
        const QString report = validationReport(entry);
        QVERIFY2(report.isEmpty(), qPrintable(report));
        // GLib's own reading of the entry starts this program, and no other, in the working folder.
        QFile::remove(record);
        QString error;
        QVERIFY2(gioLaunches(home, entry, &error), qPrintable(error));
        // gio may return before the script has written its lines, so the record is polled. Two
        // line ends mean both lines are complete. The record was removed before the launch, since
        // both entries write the same file and the first one's result would otherwise pass for the
        // second's.
        QTRY_VERIFY_WITH_TIMEOUT(readFile(record).endsWith('\n') && readFile(record).count('\n') == 2, 5000);
        QCOMPARE(QString::fromUtf8(readFile(record)), program + u'\n' + work + u'\n');
    }
    QVERIFY(QFile::exists(home.filePath("data/desktop-directories/org.malvo.zentrel-zentrel.directory")));
    QFile menu(home.filePath("config/menus/applications-merged/org.malvo.zentrel-zentrel.menu"));
    QVERIFY(menu.open(QIODevice::ReadOnly));
    const QByteArray menuText = menu.readAll();
    // The menu file ties the group together by file names: the title, the .directory file checked
    // above and the menu entry. A rename of one of those files has to be made here too.
    QVERIFY(menuText.contains("<Name>Zentrel</Name>"));
    QVERIFY(menuText.contains("<Directory>org.malvo.zentrel-zentrel.directory</Directory>"));
    QVERIFY(menuText.contains("<Filename>org.malvo.zentrel.desktop</Filename>"));
}

void TestProgMan::entriesCarryTheInstalledKeys() {
    QTemporaryDir home;
    QCOMPARE(installEntries(home, home.filePath("work"), QStringLiteral("/usr/bin/zentrel")), 0);
    const QMap<QString, QString> installed = installedEntry();
    // Makes sure there is something to compare: with an empty map the loop below would run over no
    // keys and pass.
    for (const char* key : {"Name", "GenericName", "Comment", "Categories", "Keywords", "Icon", "TryExec"})
        QVERIFY2(!installed.value(key).isEmpty(), key);
    for (const QString& path : {home.filePath(kAutostart), home.filePath(kMenuEntry)}) {
        const QMap<QString, QString> written = readEntry(path);
        // The same value, but for where and how the program is started.
        for (auto key = installed.keyBegin(); key != installed.keyEnd(); ++key) {
            // Asked before the values are compared, so that a missing key is reported by name. The
            // check goes one way: a written entry may have more keys, as the autostart entry does.
            QVERIFY2(written.contains(*key), qPrintable(path + ": no " + *key));
            if (*key != "Exec" && *key != "TryExec")
                QCOMPARE(written.value(*key), installed.value(*key));
        }
    }
}

void TestProgMan::formerEntriesGiveWay() {
    QTemporaryDir home;
    // All four files get the same text, although two of them are not desktop entries by name, so
    // giving way may not depend on what a former file contains.
    for (const QString& former : kFormerEntries)
        writeFixture(home.filePath(former), "[Desktop Entry]\nType=Application\nName=Zentrel by Malvo\n"
                                            "Exec=/old/zentrel\n");
    QCOMPARE(installEntries(home, home.filePath("work"), QStringLiteral("/usr/bin/zentrel")), 0);
    for (const QString& former : kFormerEntries)
        QVERIFY2(!QFile::exists(home.filePath(former)), qPrintable(former));
    for (const char* folder : {"config/autostart", "data/applications", "data/desktop-directories",
                               "config/menus/applications-merged"}) {
        // Hidden files are listed as well, so a temporary file left behind by the writing would
        // also be noticed.
        const QStringList files = QDir(home.filePath(folder)).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(files.size() == 1 && files[0].startsWith("org.malvo.zentrel"), qPrintable(files.join(u' ')));
    }
}

// The four files the first packages' first run wrote, as they wrote them (no TryExec, the ID "zentrel").
void writeFormerEntries(const QTemporaryDir& home, const QString& program, const QString& folder,
                        const QByteArray& autostartExtra) {
    const QByteArray entry =
        "[Desktop Entry]\nType=Application\nName=Zentrel by Malvo\nExec=" + QFile::encodeName(program) +
        "\nPath=" + QFile::encodeName(folder) + "\nIcon=zentrel\nTerminal=false\n";
    writeFixture(home.filePath(kFormerEntries[0]),
                 entry + "X-KDE-autostart-after=panel\nX-LXQt-Need-Tray=true\nX-GNOME-Autostart-Delay=3\n" +
                     autostartExtra);
    writeFixture(home.filePath(kFormerEntries[1]), entry);
    writeFixture(home.filePath(kFormerEntries[2]),
                 "[Desktop Entry]\nType=Directory\nName=Zentrel\nIcon=zentrel\n");
    writeFixture(home.filePath(kFormerEntries[3]),
                 "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                 "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>Zentrel</Name>\n"
                 "    <Directory>zentrel-zentrel.directory</Directory>\n    <Include>\n"
                 "      <Filename>zentrel.desktop</Filename>\n    </Include>\n  </Menu>\n</Menu>\n");
}

void TestProgMan::formerEntriesOfThisProgramAreReplacedAtStart_data() {
    QTest::addColumn<QString>("formerProgram"); // "" for this program
    QTest::addColumn<QByteArray>("autostartExtra");
    QTest::addColumn<bool>("currentThere"); // a first run of this version in another folder since
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("this program") << QString() << QByteArray() << false << QString() << QString();
    QTest::newRow("hidden by the user")
        << QString() << QByteArray("Hidden=true\n") << false << "true" << QString();
    QTest::newRow("switched off for GNOME by the user")
        << QString() << QByteArray("X-GNOME-Autostart-enabled=false\n") << false << QString() << "false";
    QTest::newRow("beside this version's own")
        << QString() << QByteArray("Hidden=true\n") << true << "true" << QString();
    QTest::newRow("another program's") << "other" << QByteArray() << false << QString() << QString();
}

// An upgrade over the first packages, whose first run is long past: the start that finds the settings
// replaces the entries of the former name that start this same program by the program's own, in the folder
// the former ones started it in, as a first run there would write them.
void TestProgMan::formerEntriesOfThisProgramAreReplacedAtStart() {
    QFETCH(QString, formerProgram);
    QFETCH(QByteArray, autostartExtra);
    QFETCH(bool, currentThere);
    QFETCH(QString, hidden);
    QFETCH(QString, enabled);
    QTemporaryDir home;
    const QString program = home.filePath("usr/bin/zentrel");
    writeFixture(program, "#!/bin/sh\n");
    const QString other = home.filePath("build/zentrel");
    writeFixture(other, "#!/bin/sh\n");
    const QString settings = home.filePath("my settings");
    writeFormerEntries(home, formerProgram.isEmpty() ? program : other, settings, autostartExtra);
    if (currentThere)
        QCOMPARE(installEntries(home, home.filePath("later"), program), 0);
    const QMap<QByteArray, QByteArray> before = [&home] {
        QMap<QByteArray, QByteArray> files;
        for (const QString& name : kFormerEntries + QStringList{kAutostart, kMenuEntry})
            files.insert(name.toUtf8(), readFile(home.filePath(name)));
        return files;
    }();

    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    ProgramGroupInstaller installer(ProgramGroupInstaller::platformTransport(home.filePath("elsewhere")),
                                    program);
    installer.replaceFormerEntries();

    if (!formerProgram.isEmpty()) {
        // Another build's entries are that build's: left as they are, and nothing of this program's added.
        for (auto file = before.begin(); file != before.end(); ++file)
            QCOMPARE(readFile(home.filePath(QString::fromUtf8(file.key()))), file.value());
        return;
    }
    for (const QString& former : kFormerEntries)
        QVERIFY2(!QFile::exists(home.filePath(former)), qPrintable(former));
    const QString folder = currentThere ? home.filePath("later") : settings;
    for (const QString& name : {kAutostart, kMenuEntry}) {
        const QMap<QString, QString> keys = readEntry(home.filePath(name));
        QCOMPARE(unquoteExec(keys.value("Exec")), program);
        QCOMPARE(unescapeString(keys.value("TryExec")), program);
        QCOMPARE(unescapeString(keys.value("Path")), folder);
        const QString report = validationReport(home.filePath(name));
        QVERIFY2(report.isEmpty(), qPrintable(report));
    }
    const QMap<QString, QString> autostart = readEntry(home.filePath(kAutostart));
    QCOMPARE(autostart.value("Hidden"), hidden);
    QCOMPARE(autostart.value("X-GNOME-Autostart-enabled"), enabled);
    for (const char* folderName : {"config/autostart", "data/applications", "data/desktop-directories",
                                   "config/menus/applications-merged"}) {
        const QStringList files = QDir(home.filePath(folderName)).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(files.size() == 1 && files[0].startsWith("org.malvo.zentrel"), qPrintable(files.join(u' ')));
    }
    // A second start finds nothing more to do.
    const QByteArray replaced = readFile(home.filePath(kAutostart));
    installer.replaceFormerEntries();
    QCOMPARE(readFile(home.filePath(kAutostart)), replaced);
}

// Written as it stands, the folder's line break would end the Path line and make "Exec=evil" a key
// of its own. Both groups have to refuse it, hence 2.
void TestProgMan::lineBreakIsRefused() {
    QTemporaryDir home;
    QCOMPARE(installEntries(home, home.filePath("work\nExec=evil"), QStringLiteral("/usr/bin/zentrel")), 2);
    QVERIFY(!QFile::exists(home.filePath(kAutostart)));
    QVERIFY(!QFile::exists(home.filePath(kMenuEntry)));
}

// The two runs differ in the working folder alone. One file in each place shows that the second
// run added none beside the first, and Path shows that its content is the later one.
void TestProgMan::runningAgainReplacesTheSameFiles() {
    QTemporaryDir home;
    for (const char* folder : {"first", "second"})
        QCOMPARE(installEntries(home, home.filePath(QString::fromLatin1(folder)), "/usr/bin/zentrel"), 0);
    QCOMPARE(QDir(home.filePath("config/autostart")).entryList(QDir::Files).size(), 1);
    QCOMPARE(QDir(home.filePath("data/applications")).entryList(QDir::Files).size(), 1);
    QCOMPARE(unescapeString(readEntry(home.filePath(kAutostart)).value("Path")), home.filePath("second"));
}

void TestProgMan::keepsTheUsersOffSwitch_data() {
    // The existing entry, under the program's ID or under the name an older version gave it.
    QTest::addColumn<QString>("existingName");
    QTest::addColumn<QByteArray>("existing");
    // The last two columns are the values expected afterwards; an empty string means that the key
    // is not set.
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("enabled");
    const QByteArray head("[Desktop Entry]\nType=Application\nName=Zentrel by Malvo\nExec=/old/zentrel\n");
    // Empty content makes the test write no file at all, as on a first start.
    QTest::newRow("none there") << kAutostart << QByteArray() << QString() << QString();
    QTest::newRow("hidden") << kAutostart << head + "Hidden=true\n"
                            << "true" << QString();
    QTest::newRow("switched off for GNOME") << kAutostart << head + "X-GNOME-Autostart-enabled=false\n"
                                            << QString() << "false";
    // The blanks round the equals sign must not hide the switch from the installer. The new entry
    // has to carry it without them, since readEntry trims nothing.
    QTest::newRow("both, with blanks")
        << kAutostart << head + "Hidden = true\nX-GNOME-Autostart-enabled= false\n"
        << "true"
        << "false";
    // Just the off state is carried over: values that say "on" are dropped, not copied.
    QTest::newRow("switched on") << kAutostart << head + "Hidden=false\nX-GNOME-Autostart-enabled=true\n"
                                 << QString() << QString();
    QTest::newRow("hidden under the former name") << kFormerEntries[0] << head + "Hidden=true\n"
                                                  << "true" << QString();
    QTest::newRow("switched off for GNOME under the former name")
        << kFormerEntries[0] << head + "X-GNOME-Autostart-enabled=false\n"
        << QString() << "false";
    // Hidden counts in the main group alone; under an action's heading it does not switch the
    // entry off.
    QTest::newRow("in another group") << kAutostart << head + "[Desktop Action off]\nHidden=true\n"
                                      << QString() << QString();
}

void TestProgMan::keepsTheUsersOffSwitch() {
    QFETCH(QString, existingName);
    QFETCH(QByteArray, existing);
    QFETCH(QString, hidden);
    QFETCH(QString, enabled);
    QTemporaryDir home;
    const QString entry = home.filePath(kAutostart);
    if (!existing.isEmpty())
        writeFixture(home.filePath(existingName), existing);
    QCOMPARE(installEntries(home, home.filePath("work"), QStringLiteral("/usr/bin/zentrel")), 0);
    // One file under the present name, also for the rows that began with the former name: the
    // switch moves over and the old file goes.
    QCOMPARE(QDir(home.filePath("config/autostart")).entryList(QDir::Files),
             QStringList{"org.malvo.zentrel.desktop"});
    const QMap<QString, QString> keys = readEntry(entry);
    // The rest of the old entry is not kept: its Exec named /old/zentrel.
    QCOMPARE(keys.value("Exec"), QStringLiteral("/usr/bin/zentrel"));
    QCOMPARE(keys.value("Hidden"), hidden);
    QCOMPARE(keys.value("X-GNOME-Autostart-enabled"), enabled);
    const QString report = validationReport(entry);
    QVERIFY2(report.isEmpty(), qPrintable(report));
    // The menu entry is the user's way to start the program by hand: never switched off.
    QVERIFY(!readEntry(home.filePath(kMenuEntry)).contains("Hidden"));
}

void TestProgMan::fullDiskKeepsTheEntries_data() {
    // The size in bytes a file may reach. 40 is too little for a whole entry: even the short one
    // the test puts there first takes 16 + 17 + 22 + 18 = 73.
    QTest::addColumn<int>("room");
    // The entry there before: under the program's ID, or under the name an older version gave it.
    QTest::addColumn<QString>("existingName");
    QTest::newRow("no byte fits") << 0 << kAutostart;
    QTest::newRow("part of an entry fits") << 40 << kAutostart;
    QTest::newRow("no byte fits, an older version's entry") << 0 << kFormerEntries[0];
    QTest::newRow("part of an entry fits, an older version's entry") << 40 << kFormerEntries[0];
}

void TestProgMan::fullDiskKeepsTheEntries() {
#ifdef _WIN32
    QSKIP("no file size limit on Windows");
#else
    QFETCH(int, room);
    QFETCH(QString, existingName);
    QTemporaryDir home;
    const QString entry = home.filePath(existingName);
    const QByteArray previous(
        "[Desktop Entry]\nType=Application\nName=Zentrel by Malvo\nExec=/old/zentrel\n");
    // Written before the limit applies, as it would not fit under it.
    writeFixture(entry, previous);
    // Made beforehand, so that the empty listing at the end means no file was left in it, not that
    // the folder is missing.
    QVERIFY(QDir().mkpath(home.filePath("data/applications")));
    // The outcome comes back as text, empty for success: QVERIFY and QCOMPARE leave by a plain
    // return and cannot be used in a function that returns a value.
    const QString failure = runWithFileSizeLimit(room, [&home] {
        const int itemErrors =
            installEntries(home, home.filePath("work"), QStringLiteral("/usr/bin/zentrel"));
        return itemErrors == 2 ? QString()
                               : QStringLiteral("%1 items reported as not handed over").arg(itemErrors);
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The old entry must be intact byte for byte: neither emptied, nor cut at 40 bytes, nor
    // removed as a former entry before its successor is complete.
    QCOMPARE(readFile(entry), previous);
    // With hidden files listed, a half-written temporary file would show up here, as would a new
    // entry beside one under the former name.
    QCOMPARE(QDir(home.filePath("config/autostart")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(entry).fileName()});
    QCOMPARE(QDir(home.filePath("data/applications")).entryList(QDir::Files | QDir::Hidden), QStringList());
#endif
}

// Sets up a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestProgMan)
#include "tst_progman.moc"
