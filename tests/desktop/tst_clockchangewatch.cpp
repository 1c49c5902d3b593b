#include "desktop/clockchangewatch.h"

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace zentrel;

// The zone part of the watch, on a zone link of the test's own: every way a system sets its zone is told,
// the second time as well as the first, and nothing is told while nothing changes.
class TestClockChangeWatch : public QObject {
    Q_OBJECT

  private slots:
    void zoneChangesAreTold_data();
    void zoneChangesAreTold();
    void nothingIsToldWhileNothingChanges();
};

namespace {

enum class Change { LinkReplaced, LinkRemovedAndMade, FileWrittenOver, FileReplaced };

void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

Q_DECLARE_METATYPE(Change)

void TestClockChangeWatch::zoneChangesAreTold_data() {
    QTest::addColumn<bool>("link");
    QTest::addColumn<Change>("change");
    // As the time-date service does it: a new link renamed over the old one.
    QTest::newRow("link replaced by rename") << true << Change::LinkReplaced;
    // As "ln -sf" does it.
    QTest::newRow("link removed and made anew") << true << Change::LinkRemovedAndMade;
    // Systems that keep a copy of the zone instead of a link.
    QTest::newRow("copy written over") << false << Change::FileWrittenOver;
    QTest::newRow("copy replaced by rename") << false << Change::FileReplaced;
}

void TestClockChangeWatch::zoneChangesAreTold() {
    QFETCH(bool, link);
    QFETCH(Change, change);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString zone = dir.filePath(QStringLiteral("localtime"));
    write(dir.filePath(QStringLiteral("Berlin")), "zone 1");
    write(dir.filePath(QStringLiteral("Tokyo")), "zone 2");
    if (link)
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Berlin")), zone));
    else
        write(zone, "zone 1");
    ClockChangeWatch watch(nullptr, zone);
    QVERIFY(watch.toldAsTheyHappen());
    QSignalSpy changed(&watch, &ClockChangeWatch::changed);

    for (const QString& target : {QStringLiteral("Tokyo"), QStringLiteral("Berlin")}) {
        const qsizetype before = changed.size();
        const QString fresh = dir.filePath(QStringLiteral("localtime.new"));
        switch (change) {
        case Change::LinkReplaced:
            QVERIFY(QFile::link(dir.filePath(target), fresh));
            QVERIFY(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(zone).constData()) ==
                    0);
            break;
        case Change::LinkRemovedAndMade:
            QVERIFY(QFile::remove(zone));
            QVERIFY(QFile::link(dir.filePath(target), zone));
            break;
        case Change::FileWrittenOver:
            write(zone, target.toUtf8());
            break;
        case Change::FileReplaced:
            write(fresh, target.toUtf8());
            QVERIFY(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(zone).constData()) ==
                    0);
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(changed.size() > before, 2000);
        // Let the events of this change pass before the next one.
        QTest::qWait(50);
    }
}

void TestClockChangeWatch::nothingIsToldWhileNothingChanges() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString zone = dir.filePath(QStringLiteral("localtime"));
    write(zone, "zone 1");
    ClockChangeWatch watch(nullptr, zone);
    QSignalSpy changed(&watch, &ClockChangeWatch::changed);
    // Longer than the once-a-second check that a system without these notices falls back to.
    QTest::qWait(1300);
    QCOMPARE(changed.size(), 0);
}

QTEST_GUILESS_MAIN(TestClockChangeWatch)
#include "tst_clockchangewatch.moc"
