// @WINDIR(any): the settings directory, where the program keeps VELTRA.INI and the names of INI
// files without a directory live. @ENV(name): the value of an environment variable.
#include <string>

#include "engine/engine.h"
#include "engine/text_codec.h"
#include "functions/families.h"
#include "platform/file_system.h"
#include "platform/system_info.h"

namespace brenvik::functions {
namespace {

// The longest name @ENV looks for; a longer one matches no variable.
constexpr int kMaxEnvName = 63;

}  // namespace

// The whole host path (up to the 255 characters of a text); empty, with okFlag false, on a host
// without a file system.
Text FnWinDir(Engine& e) {
    ReadArg(e);
    if (e.platform.files == nullptr) {
        e.state.okFlag = false;
        return {};
    }
    return engine::TextFromUtf8(e.platform.files->settingsDirectory());
}

// The first entry "NAME=value" whose name is the argument, the letters a..z compared without
// regard to case, gives its value; no match gives the empty text. okFlag is left alone.
Text FnEnv(Engine& e) {
    const Text name = ReadArg(e);
    if (name.size() > kMaxEnvName) return {};
    if (e.platform.systemInfo == nullptr) {
        e.state.okFlag = false;
        return {};
    }
    const std::size_t n = static_cast<std::size_t>(name.size());
    for (const std::string& entry : e.platform.systemInfo->environment()) {
        const std::u32string chars = engine::DecodeName(entry);
        if (chars.size() <= n || chars[n] != U'=') continue;
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i) {
            same = engine::UpperChar(chars[i]) == engine::UpperChar(name[static_cast<int>(i)]);
        }
        if (same) return Text(std::u32string_view(chars).substr(n + 1));
    }
    return {};
}

}  // namespace brenvik::functions
