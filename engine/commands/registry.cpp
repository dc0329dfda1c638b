// REGISTRY WRITE, root, sub-key, ignored, value: creates the key (and its parents) and sets its
// text value. REGISTRY DELETE, root, sub-key: deletes the key with its sub-keys; an empty sub-key
// is error 16 (over an error its calls left). okFlag tells whether the key store did it; a root
// name outside the table is a store call that fails. Both act on the texts their parameters gave,
// also when a call in them raised an error; the run ends after the line.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/key_store.h"

namespace brenvik::engine {
namespace {

constexpr int kMaxRootName = 7;
constexpr int kMaxSubKey = 127;

constexpr Keywords kRoots{"ROOTCURUSERSLOCAL"};
constexpr Keywords kOperations{"WRITEDELETE"};
constexpr int kWrite = kOperations.at("WRITE");
constexpr int kDelete = kOperations.at("DELETE");

}  // namespace

std::uint32_t RegistryRoot(std::u32string_view name) {
    Text upper(name);
    upper.upper();
    switch (KeywordLookup(upper.view(), kRoots)) {
        case kRoots.at("ROOT"):
            return platform::kClassesRoot;
        case kRoots.at("CUR"):
            return platform::kCurrentUser;
        case kRoots.at("USERS"):
            return platform::kUsers;
        case kRoots.at("LOCAL"):
            return platform::kLocalMachine;
        default:
            return 0;
    }
}

void CmdRegistry(Engine& e) {
    const Text operation = GetParam(e);
    const int pos = KeywordPos(e, operation.view(), kOperations);
    if (pos < 0) return;
    if (pos != kWrite && pos != kDelete) {
        e.state.failUnlessFailed(kInvalidCommandParameter);
        return;
    }
    const std::uint32_t root = RegistryRoot(CutAtNul(GetParam(e), kMaxRootName).view());
    const std::string subKey = EncodeUtf8(CutAtNul(GetParam(e), kMaxSubKey).view());
    platform::KeyStore* store = e.platform.keyStore;
    if (pos == kWrite) {
        GetParam(e);  // read for its calls; the value stands after it
        const std::string value = EncodeUtf8(CutAtNul(GetParam(e), kMaxText).view());
        e.state.okFlag = store && store->writeValue(root, subKey, value);
    } else {
        if (subKey.empty()) {
            e.state.errorCode = kNullSubkey;
            return;
        }
        e.state.okFlag = store && store->deleteKey(root, subKey);
    }
}

}  // namespace brenvik::engine
