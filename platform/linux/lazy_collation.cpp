/*
 * Makes sort keys through a collation module loaded for the first key, or from code points when
 * the module gives none.
 */
#include "platform/linux/lazy_collation.h"

#include "platform/linux/module_entries.h"

namespace brenvik::platform {

LazyCollation::LazyCollation(std::string modulePath)
    : collation_(std::move(modulePath), BRENVIK_COLLATION_MODULE_ENTRY_NAME,
                 "sorted lists' order") {}

void LazyCollation::sortKey(std::u32string_view text, std::string& key) const {
    if (const Collation* c = collation_.get()) {
        c->sortKey(text, key);
        return;
    }
    // get() tries once, so one object never mixes the two kinds of key.
    CodePointSortKey(text, key);
}

}  // namespace brenvik::platform
