// The user's number conventions, as far as the real-number functions print them.
#pragma once

#include <string>

namespace brenvik::platform {

class NumberLocale {
  public:
    virtual ~NumberLocale() = default;
    // The characters that separate the integer part of a number from its fraction ("." or ",");
    // never empty.
    virtual std::u32string decimalSeparator() const = 0;
};

}  // namespace brenvik::platform
