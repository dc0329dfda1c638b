// The decimal separator of the user's LC_NUMERIC locale.
//
// The locale is loaded on its own with newlocale() and read with nl_langinfo_l(), on the first
// question (a script that prints no real number never loads it); the process's global C and C++
// locales are never touched, so nothing else in the program changes the way it parses or prints
// numbers.
#pragma once

#include <string>

#include "platform/number_locale.h"

namespace brenvik::platform {

class PosixNumberLocale final : public NumberLocale {
  public:
    // The locale the environment names for LC_NUMERIC (see NumericLocaleName).
    PosixNumberLocale();
    // A locale given by name ("de_DE.UTF-8"); "." when it cannot be loaded.
    explicit PosixNumberLocale(const std::string& localeName);

    std::u32string decimalSeparator() const override;

  private:
    std::string name_;
    mutable bool loaded_ = false;
    mutable std::u32string separator_;
};

// The name of the LC_NUMERIC locale as setlocale(LC_NUMERIC, "") would choose it: the first
// non-empty one of LC_ALL, LC_NUMERIC and LANG, else "C". Null pointers count as unset.
std::string NumericLocaleName(const char* lcAll, const char* lcNumeric, const char* lang);

// The radix character of the named locale, decoded from UTF-8 (bytes that are not valid UTF-8 are
// taken one character each); "." when the locale cannot be loaded or names no separator.
std::u32string LoadDecimalSeparator(const std::string& localeName);

}  // namespace brenvik::platform
