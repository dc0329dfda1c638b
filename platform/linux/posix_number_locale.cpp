#include "platform/linux/posix_number_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

namespace brenvik::platform {
namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// The characters of well-formed UTF-8, or nothing when the bytes are not well-formed.
bool DecodeUtf8(std::string_view bytes, std::u32string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra;
        char32_t c;
        char32_t min;
        if (lead < 0x80) {
            extra = 0, c = lead, min = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= bytes.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((cont & 0xC0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

std::string NumericLocaleName(const char* lcAll, const char* lcNumeric, const char* lang) {
    if (IsSet(lcAll)) return lcAll;
    if (IsSet(lcNumeric)) return lcNumeric;
    if (IsSet(lang)) return lang;
    return "C";
}

std::u32string LoadDecimalSeparator(const std::string& localeName) {
    std::u32string separator = U".";
    locale_t loc = newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return separator;
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const std::string_view bytes = radix != nullptr ? std::string_view(radix) : std::string_view();
    if (!bytes.empty()) {
        std::u32string decoded;
        if (!DecodeUtf8(bytes, decoded)) {
            decoded.clear();
            for (char b : bytes)
                decoded.push_back(static_cast<unsigned char>(b));
        }
        separator = decoded;
    }
    freelocale(loc);
    return separator;
}

PosixNumberLocale::PosixNumberLocale()
    : PosixNumberLocale(NumericLocaleName(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"),
                                          std::getenv("LANG"))) {}

PosixNumberLocale::PosixNumberLocale(const std::string& localeName)
    : separator_(LoadDecimalSeparator(localeName)) {}

}  // namespace brenvik::platform
