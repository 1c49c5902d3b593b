#include "settings/settingsfile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace zentrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&content);
    device.open(QIODevice::ReadOnly);
    const QByteArray line = SettingsFile::readSettingsLine(device);
    if (line.size() > SettingsFile::kLineWindow || line.contains('\x1a') || !content.startsWith(line))
        std::abort();
    const SettingsTexts texts = SettingsFile::splitSettingsLine(line);
    if (texts.date.size() > 10 || texts.name.size() >= line.size() + 1 || texts.name.contains(u';'))
        std::abort();
    for (const QString& text : {texts.name, texts.date}) {
        if (!text.isEmpty() && (text.front().unicode() <= 32 || text.back().unicode() <= 32))
            std::abort();
    }
    return 0;
}
