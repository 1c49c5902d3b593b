/*
 * Converts settings text between single bytes and QString, with one pair of functions for Windows
 * and another for other systems. Encoding goes through the text one UTF-16 unit at a time and
 * throws at the first that has no byte, so a caller gets either the complete bytes or an
 * exception, never a substitute character.
 */
#include "settings/codepage.h"

#include "settings/inouterror.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <array>

namespace zentrel::codepage {

namespace {

[[noreturn]] void refuse(const QString& text, qsizetype at) {
    // A high surrogate is joined with the unit after it, so D83D DE00 is reported as U+1F600; the
    // bounds check covers a text that ends in one.
    const char32_t code = text.at(at).isHighSurrogate() && at + 1 < text.size()
                              ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                              : text.at(at).unicode();
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
    throw InOutError(QStringLiteral("The character \"%1\" (U+%2) cannot be stored in the settings file")
                         .arg(QString::fromUcs4(&code, 1), hex)
                         .toStdString());
}

} // namespace

#ifdef _WIN32

QString decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    // The first call only measures. Empty input has returned by now, because the function fails on
    // a length of zero.
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.constData(), int(bytes.size()), wide.data(), n);
    return QString::fromWCharArray(wide.data(), n);
}

QByteArray encode(const QString& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const wchar_t c = wchar_t(text.at(i).unicode());
        char byte = 0;
        BOOL usedDefault = FALSE;
        // Without the no-best-fit flag, a similar-looking character could be written silently. A
        // character that needs two bytes does not fit the one-byte buffer and gives n = 0.
        const int n =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, &byte, 1, nullptr, &usedDefault);
        if (n != 1 || usedDefault)
            refuse(text, i);
        out.append(byte);
    }
    return out;
}

#else

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unused places decode to the control character of the same
// number, as Windows itself does, and are never written.
constexpr std::array<char16_t, 32> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isUnused(char16_t c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

} // namespace

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // miss the table.
        const auto u = static_cast<unsigned char>(b);
        out.append(QChar(u >= 0x80 && u <= 0x9F ? kHighHalf[u - 0x80] : char16_t(u)));
    }
    return out;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        qsizetype place = -1;
        for (std::size_t k = 0; k < kHighHalf.size(); ++k) {
            // The table holds U+0081 at place 1, so without the second test it would be written as
            // byte 0x81. A real match such as U+20AC at place 0 becomes 0x80.
            if (kHighHalf[k] == c && !isUnused(c))
                place = qsizetype(k);
        }
        if (place < 0)
            refuse(text, i);
        out.append(static_cast<char>(0x80 + place));
    }
    return out;
}

#endif

} // namespace zentrel::codepage
