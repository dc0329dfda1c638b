// A number locale for tests: the decimal separator is whatever the test sets.
#pragma once

#include <string>
#include <utility>

#include "platform/number_locale.h"

namespace brenvik::platform {

class FakeNumberLocale final : public NumberLocale {
  public:
    explicit FakeNumberLocale(std::u32string separator = U".") : separator(std::move(separator)) {}

    std::u32string decimalSeparator() const override { return separator; }

    std::u32string separator;
};

}  // namespace brenvik::platform
