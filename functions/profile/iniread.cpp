// @INIREAD(section,key): the key's value in the section ("Scripts" when empty) of the current INI
// file; the empty text when the file or the key is missing. okFlag stays as it was.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/profile.h"
#include "engine/text_codec.h"
#include "functions/families.h"

namespace brenvik::functions {
namespace {

// The buffers of the profile call: section and key, and the value read.
constexpr int kMaxReadName = 63;
constexpr int kValueBuffer = 256;

}  // namespace

Text FnIniRead(Engine& e) {
    const Text section = engine::CutAtNul(ReadArg(e), kMaxReadName);
    const Text key = engine::CutAtNul(ReadArg(e), kMaxReadName);
    if (key.empty()) {
        e.state.errorCode = engine::kMissingFunctionArguments;
        return {};
    }
    if (!e.platform.files) return {};
    const std::string sectionName =
        section.empty() ? std::string("Scripts") : engine::EncodeUtf8(section.view());
    return engine::TextFromUtf8(engine::GetPrivateProfileString(
        *e.platform.files, sectionName, engine::EncodeUtf8(key.view()), "", kValueBuffer,
        engine::EncodeUtf8(e.state.iniFileName.view())));
}

}  // namespace brenvik::functions
