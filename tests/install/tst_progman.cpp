#include "install/desktopgroups.h"
#include "install/progman.h"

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

QMap<QString, QString> readEntry(const QString& path) {
    QFile file(path);
    QMap<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    for (const QByteArray& line : file.readAll().split('\n')) {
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
    QTest::newRow("plain") << "zentrel";
    QTest::newRow("blanks") << "my folder/with  two";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("backslashes") << "back\\slash\\\\twice";
    QTest::newRow("dollar and backticks") << "$HOME `id` $(id)";
    QTest::newRow("percent") << "100% %f %u";
    QTest::newRow("commas and parentheses") << "a,b (c)";
    QTest::newRow("shell characters") << "a;b|c&d<e>f~g*h?i#j";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ünïcødé Łódź 日本");
    QTest::newRow("leading blank") << " lead";
}

void TestProgMan::desktopEntries() {
    QFETCH(QString, folder);
    QTemporaryDir home;
    const QString work = home.filePath(QStringLiteral("work/") + folder);
    const QString program = work + QStringLiteral("/bin dir/zentrel");
    DesktopGroupInterpreter interpreter(work, home.filePath("config"), home.filePath("data"));
    TProgMan installer(interpreter);
    installBoth(installer, TProgMan::itemText(program, QStringLiteral("Zentrel by Malvo")));

    const QStringList entries{home.filePath("config/autostart/zentrel.desktop"),
                              home.filePath("data/applications/zentrel-zentrel.desktop")};
    for (const QString& entry : entries) {
        const QMap<QString, QString> keys = readEntry(entry);
        QCOMPARE(keys.value("Name"), QStringLiteral("Zentrel by Malvo"));
        QCOMPARE(unquoteExec(keys.value("Exec")), program);
        QCOMPARE(unescapeString(keys.value("Path")), work);
        QCOMPARE(keys.value("Icon"), QStringLiteral("zentrel"));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY(validate.waitForFinished());
        const QString report =
            QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
        QVERIFY2(validate.exitCode() == 0 && !report.contains(QStringLiteral("error")), qPrintable(report));
    }
    QVERIFY(QFile::exists(home.filePath("data/desktop-directories/zentrel-zentrel.directory")));
    QFile menu(home.filePath("config/menus/applications-merged/zentrel-zentrel.menu"));
    QVERIFY(menu.open(QIODevice::ReadOnly));
    const QByteArray menuText = menu.readAll();
    QVERIFY(menuText.contains("<Name>Zentrel</Name>"));
    QVERIFY(menuText.contains("<Filename>zentrel-zentrel.desktop</Filename>"));
}

void TestProgMan::lineBreakIsRefused() {
    QTemporaryDir home;
    DesktopGroupInterpreter interpreter(home.filePath("work\nExec=evil"), home.filePath("config"),
                                        home.filePath("data"));
    TProgMan installer(interpreter);
    int itemErrors = 0;
    installer.OnItemError = [&] { ++itemErrors; };
    installBoth(installer, TProgMan::itemText(QStringLiteral("/usr/bin/zentrel"), "Zentrel by Malvo"));
    QCOMPARE(itemErrors, 2);
    QVERIFY(!QFile::exists(home.filePath("config/autostart/zentrel.desktop")));
    QVERIFY(!QFile::exists(home.filePath("data/applications/zentrel-zentrel.desktop")));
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

QTEST_GUILESS_MAIN(TestProgMan)
#include "tst_progman.moc"
