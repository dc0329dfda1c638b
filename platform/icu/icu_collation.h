// The collation of sorted lists through ICU: the Unicode root collation (no language's tailoring
// and not the user's locale, so that a script sorts the same on every machine) at secondary
// strength, canonically equivalent texts alike. Letters sort before accents and case is ignored;
// punctuation and symbols come before digits, digits before letters. Texts that are alike at that
// strength are then ordered by their case-folded code points, so that only texts that differ in
// case alone are equal.
#pragma once

#include "platform/collation.h"

struct UCollator;

namespace brenvik::platform {

class IcuCollation final : public Collation {
  public:
    IcuCollation();
    ~IcuCollation() override;
    IcuCollation(const IcuCollation&) = delete;
    IcuCollation& operator=(const IcuCollation&) = delete;

    void sortKey(std::u32string_view text, std::string& key) const override;

  private:
    UCollator* collator_ = nullptr;  // null when ICU has no collation data: folded text alone
};

}  // namespace brenvik::platform
