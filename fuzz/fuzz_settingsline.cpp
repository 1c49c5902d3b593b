#include "settings/codepage.h"
#include "settings/inouterror.h"
#include "settings/settingsfile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace zentrel;

namespace {

// Whether the next start could take the character for something else than a part of the name.
bool isRefused(QChar c) {
    return c == u';' || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool fitsTheCodePage(QChar c) {
    try {
        codepage::encode(QString(c));
        return true;
    } catch (const InOutError&) {
        return false;
    }
}

} // namespace

// A name and a birth date as OK hands them to the settings file, written and read back as the next start
// reads it. The first 6 bytes are the date's places in the setup mask ("99/99/99", digits or blanks); the
// rest is the name, in UTF-8, trimmed and cut to 15 characters as the first-name rule leaves it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kDatePlaces = 6;
    if (size < kDatePlaces)
        return 0;
    QString mask;
    for (std::size_t i = 0; i < kDatePlaces; ++i) {
        if (i == 2 || i == 4)
            mask += u'/';
        mask += QChar(u"0123456789 "[data[i] % 11]);
    }
    const QString date = SettingsFile::trimmed(mask);
    const QString name =
        SettingsFile::trimmed(QString::fromUtf8(reinterpret_cast<const char*>(data + kDatePlaces),
                                                static_cast<qsizetype>(size - kDatePlaces)))
            .left(15);

    QByteArray content;
    try {
        content = SettingsFile::settingsFileContent(name, date);
    } catch (const InOutError&) {
        // Refused for a reason: a character the line cannot hold, or one outside the code page.
        for (const QChar c : name) {
            if (isRefused(c) || !fitsTheCodePage(c))
                return 0;
        }
        std::abort();
    }
    for (const QChar c : name) {
        if (isRefused(c))
            std::abort();
    }
    QBuffer device(&content);
    device.open(QIODevice::ReadOnly);
    const SettingsTexts texts = SettingsFile::splitSettingsLine(SettingsFile::readSettingsLine(device));
    // What was written reads back as it was, but for the blanks the first-name rule may leave at the end.
    if (texts.name != SettingsFile::trimmed(name) || texts.date != date)
        std::abort();
    return 0;
}
