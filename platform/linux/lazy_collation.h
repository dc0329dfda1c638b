// The collation of sorted lists, loaded from its module on the first sorted list: the module
// brings ICU, which costs a program that sorts nothing milliseconds of start-up.
#pragma once

#include <string>

#include "platform/collation.h"
#include "platform/linux/module_loader.h"

namespace brenvik::platform {

class LazyCollation final : public Collation {
  public:
    // modulePath: the module's file. When it cannot be loaded (said once on standard error),
    // texts compare by their code points with the letters of the ANSI set folded to lower case.
    explicit LazyCollation(std::string modulePath);

    void sortKey(std::u32string_view text, std::string& key) const override;

  private:
    mutable ModuleService<Collation> collation_;
};

}  // namespace brenvik::platform
