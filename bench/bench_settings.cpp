// Reads a 26-byte and a 1 GB settings file many times each, interleaved, and prints a table row with
// both times and their ratio. The reader stops after 30 characters, so the large file should cost the same.
#include "settings/settingsfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zentrel;

namespace {

bool makeFile(const QString& path, qint64 size) {
    QFile file(path);
    const QByteArray line("Abcdefghijklmno;24/12/65\r\n");
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size())
        return false;
    return size <= line.size() || file.resize(size);
}

qint64 timeReads(const QString& folder, int reads) {
    QDir::setCurrent(folder);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < reads; ++i) {
        SettingsFile file;
        if (!file.ReadSettingsFile())
            std::abort();
    }
    return timer.nsecsElapsed();
}

double median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[values.size() / 2]);
}

} // namespace

int main() {
    QTemporaryDir smallDir;
    QTemporaryDir largeDir;
    if (!makeFile(smallDir.filePath("zentrel.ini"), 26) ||
        !makeFile(largeDir.filePath("zentrel.ini"), qint64(1) << 30)) {
        std::fprintf(stderr, "cannot create the benchmark files\n");
        return 1;
    }
    constexpr int kRounds = 21;
    constexpr int kReads = 2000;
    std::vector<qint64> small;
    std::vector<qint64> large;
    for (int round = 0; round < kRounds; ++round) {
        small.push_back(timeReads(smallDir.path(), kReads));
        large.push_back(timeReads(largeDir.path(), kReads));
    }
    const double smallNs = median(small) / kReads;
    const double largeNs = median(large) / kReads;
    std::printf(
        "| settings read, a 1 GB file against a 26-byte one | %.0f ns | %.0f ns | %.2f | &le; 1.10 |\n",
        largeNs, smallNs, largeNs / smallNs);
    return 0;
}
