// INIFILE OPEN, file name: the INI file that INIFILE WRITE and @INIREAD use from now on.
// INIFILE WRITE, section, key, value: sets the key in the section ("Scripts" when empty) of that
// file. Neither changes okFlag, and the outcome of the write is not reported to the script; a
// write that fails, or is refused because its texts would change the file's structure (a line
// break in the value, say), is told to the user through the engine's notice.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"
#include "engine/profile.h"
#include "engine/text_codec.h"

namespace brenvik::engine {
namespace {

// The buffers the profile calls are given: the file name (as long as a name on Linux may be),
// and each text of a write.
constexpr int kMaxIniFileName = 255;
constexpr int kMaxWriteText = 127;

constexpr Keywords kOperations{"OPENWRITE"};

}  // namespace

void CmdIniFile(Engine& e) {
    const Text operation = GetParam(e);
    const int pos = KeywordPos(e, operation.view(), kOperations);
    if (pos < 0) return;
    if (pos == kOperations.at("OPEN")) {
        const Text name = CutAtNul(GetParam(e), kMaxIniFileName);
        // The name the parameter gave is taken, also when a call in it raised an error (the run
        // ends after the line); an empty one is error 2.
        if (!RequireParam(e, name.view())) return;
        e.state.iniFileName = name;
    } else if (pos == kOperations.at("WRITE")) {
        Text texts[3];
        for (Text& t : texts) {
            t = CutAtNul(GetParam(e), kMaxWriteText);
            if (e.state.errorCode != kNoError) return;
        }
        if (!e.platform.files) return;
        const std::string section =
            texts[0].empty() ? std::string("Scripts") : EncodeUtf8(texts[0].view());
        const std::string file = EncodeUtf8(e.state.iniFileName.view());
        std::string why;
        if (!WritePrivateProfileString(*e.platform.files, section, EncodeUtf8(texts[1].view()),
                                       EncodeUtf8(texts[2].view()), file, &why) &&
            e.notice) {
            e.notice("INIFILE WRITE to " + file + " not done: " + why);
        }
    } else {
        e.state.failUnlessFailed(kInvalidCommandParameter);
    }
}

}  // namespace brenvik::engine
