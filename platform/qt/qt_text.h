// UTF-8 texts of the platform interfaces as Qt strings, and cuts counted in code points.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace brenvik::platform {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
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
