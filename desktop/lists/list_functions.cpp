// Each list function reads all its arguments first; a reference that is not a list, or a
// numbered list not created, is error 4 and the empty text.
#include "desktop/lists/list_functions.h"

#include "desktop/listing/directory_search.h"
#include "desktop/listing/entry_format.h"
#include "desktop/lists/list_slots.h"
#include "engine/engine.h"
#include "engine/text_codec.h"
#include "functions/evaluator.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace brenvik::desktop {
namespace {

using engine::Engine;
using engine::Text;
using functions::ReadArg;

// Longest text @MATCH looks for.
constexpr int kMaxMatchText = 63;

}  // namespace

Text FnCount(Engine& e) {
    ListRef list;
    if (!ResolveCreatedList(e, ReadArg(e), list)) return {};
    return engine::IntToText(list.count());
}

Text FnIndex(Engine& e) {
    ListRef list;
    if (!ResolveCreatedList(e, ReadArg(e), list)) return {};
    return engine::IntToText(list.position());
}

Text FnItem(Engine& e) {
    ListRef list;
    Text item;
    if (!ResolveCreatedList(e, ReadArg(e), list)) return item;
    if (!list.item(item)) e.state.okFlag = false;
    return item;
}

Text FnNext(Engine& e) {
    ListRef list;
    Text item;
    if (!ResolveCreatedList(e, ReadArg(e), list)) return item;
    if (list.item(item)) {
        list.setPosition(list.position() + 1);
    } else {
        e.state.okFlag = false;
    }
    return item;
}

// An empty text is in no item, as @POS finds it nowhere.
Text FnMatch(Engine& e) {
    const Text reference = ReadArg(e);
    Text needle = ReadArg(e);
    ListRef list;
    if (!ResolveCreatedList(e, reference, list)) return {};
    needle.truncate(kMaxMatchText);
    needle.upper();
    const int found = needle.empty() ? -1 : list.findContaining(needle.view());
    if (found < 0) {
        e.state.okFlag = false;
        return {};
    }
    list.setPosition(found);
    return Text(U"1");
}

Text FnFile(Engine& e) {
    const Text pattern = ReadArg(e);
    const ListingOptions options = ParseAttributes(ReadArg(e).view());
    Text result;
    if (e.platform.files == nullptr) return result;
    SearchDirectory(*e.platform.files, engine::EncodeUtf8(pattern.view()), options.mask,
                    [&](const platform::DirectoryEntry& d, unsigned attributes) {
                        EntryFacts facts;
                        facts.name = engine::TextFromUtf8(d.name);
                        facts.attributes = attributes;
                        facts.size = d.info.size;
                        const std::int64_t t = d.info.modifiedUnixSeconds;
                        facts.timeStamp = DosTimeStamp(t + e.platform.clock->utcOffsetSeconds(t));
                        FormatEntry(options, facts, result);
                        return false;  // the first entry only
                    });
    return result;
}

}  // namespace brenvik::desktop
