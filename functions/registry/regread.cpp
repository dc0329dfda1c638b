// @REGREAD(root,sub-key): the key's text value. @REGKEYS(root,sub-key): the names of its direct
// sub-keys in name order, each followed by ";". okFlag tells whether the key could be read; a
// root name outside the table is error 14, an empty sub-key error 11.
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/text_codec.h"
#include "functions/families.h"
#include "platform/key_store.h"

namespace brenvik::functions {
namespace {

constexpr int kMaxRootName = 15;
constexpr int kMaxSubKey = 127;

// Reads root and sub-key; false (with the error set) when the call cannot go to the store.
bool KeyArguments(Engine& e, std::uint32_t& root, std::string& subKey) {
    const Text rootName = engine::CutAtNul(ReadArg(e), kMaxRootName);
    const Text key = engine::CutAtNul(ReadArg(e), kMaxSubKey);
    root = engine::RegistryRoot(rootName.view());
    if (root == 0) {
        e.state.errorCode = engine::kInvalidCommandParameter;
        return false;
    }
    if (key.empty()) {
        e.state.errorCode = engine::kMissingFunctionArguments;
        return false;
    }
    subKey = engine::EncodeUtf8(key.view());
    return true;
}

}  // namespace

Text FnRegRead(Engine& e) {
    std::uint32_t root = 0;
    std::string subKey;
    if (!KeyArguments(e, root, subKey)) return {};
    std::string value;
    platform::KeyStore* store = e.platform.keyStore;
    e.state.okFlag = store && store->readValue(root, subKey, value);
    return e.state.okFlag ? engine::TextFromUtf8(value) : Text();
}

Text FnRegKeys(Engine& e) {
    std::uint32_t root = 0;
    std::string subKey;
    if (!KeyArguments(e, root, subKey)) return {};
    std::vector<std::string> names;
    platform::KeyStore* store = e.platform.keyStore;
    e.state.okFlag = store && store->subKeys(root, subKey, names);
    Text result;
    for (const std::string& name : names) {
        if (result.size() == engine::kMaxText) break;
        result.append(engine::TextFromUtf8(name).view());
        result.push_back(U';');
    }
    return result;
}

}  // namespace brenvik::functions
