/*
 * Picks a locale name from the environment at construction and turns it into a separator on the
 * first call of decimalSeparator(), which keeps the result. Later changes to the environment
 * therefore do not affect an existing object.
 */
#include "platform/linux/posix_number_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

#include "platform/utf8.h"

namespace brenvik::platform {
namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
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
        if (!utf8::Decode(bytes, decoded)) {
            decoded.clear();
            // The cast keeps a high byte in range: 0xA0 becomes U+00A0, where a signed char would
            // widen to 0xFFFFFFA0.
            for (char b : bytes)
                decoded.push_back(static_cast<unsigned char>(b));
        }
        separator = decoded;
    }
    // Freed only after decoding, because radix and bytes point into data that belongs to loc.
    freelocale(loc);
    return separator;
}

PosixNumberLocale::PosixNumberLocale()
    : PosixNumberLocale(NumericLocaleName(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"),
                                          std::getenv("LANG"))) {}

PosixNumberLocale::PosixNumberLocale(const std::string& localeName) : name_(localeName) {}

std::u32string PosixNumberLocale::decimalSeparator() const {
    // A flag rather than a test of separator_, so the "." of a failed load is kept too and not
    // retried.
    if (!loaded_) {
        separator_ = LoadDecimalSeparator(name_);
        loaded_ = true;
    }
    return separator_;
}

}  // namespace brenvik::platform
