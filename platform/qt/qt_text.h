// UTF-8 texts of the platform interfaces as Qt strings, and cuts counted in code points.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace brenvik::platform {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A text to be read by the user (a box's caption and text, a report): what is UTF-8 as it is,
// and each byte that is not, such as the Latin-1 "\xE9" of an old file's name, written as that
// escape rather than as the replacement character, so that the user can tell "caf\xE9" from
// "café". For display only: the bytes themselves stay with the program.
inline QString ShownText(std::string_view bytes) {
    if (utf8::IsValid(bytes)) return ToQString(bytes);
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t run = 0;  // the start of the well-formed bytes not yet taken
    std::size_t i = 0;
    const auto takeRun = [&] { out += ToQString(bytes.substr(run, i - run)); };
    while (i < bytes.size()) {
        char32_t cp = 0;
        const int n = utf8::DecodeOne(bytes, i, cp);
        if (n > 0) {
            i += static_cast<std::size_t>(n);
            continue;
        }
        takeRun();
        constexpr char kHex[] = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += QStringLiteral("\\x");
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 0xF]);
        run = ++i;
    }
    takeRun();
    return out;
}

// The string's UTF-16 units as they stand, for code that scans them without Qt.
inline std::u16string_view Utf16View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.constData()), static_cast<std::size_t>(s.size())};
}

inline std::string ToUtf8(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// s cut to at most max code points (a surrogate pair counts as one).
inline QString CutToCodePoints(const QString& s, int max) {
    int points = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        if (points == max) return s.left(i);
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
        ++points;
    }
    return s;
}

}  // namespace brenvik::platform
