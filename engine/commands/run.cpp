// RUN, RUNH, RUNM, RUNZ program arguments, WAIT / PRINT document: start a program, or open or
// print a document, and with WAIT suspend the run until the program has ended.
//
// The parameter is the file up to its first blank and the argument text after it. The argument
// text is split into words at blanks, a stretch in double quotes belonging to one word with its
// blanks (the quotes themselves dropped); nothing else is interpreted, so the program receives
// ";", "$(...)", "|" and "*" as written.
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/run_control.h"
#include "engine/text_codec.h"
#include "platform/program_launcher.h"
#include "platform/timer.h"

namespace brenvik::engine {
namespace {

using platform::LaunchOperation;
using platform::ShowCommand;

std::vector<std::string> SplitWords(std::u32string_view text) {
    std::vector<std::string> words;
    std::u32string word;
    bool inWord = false;
    bool quoted = false;
    for (const char32_t c : text) {
        if (c == U'"') {
            quoted = !quoted;
            inWord = true;  // "" alone is an empty word
        } else if (c == kBlank && !quoted) {
            if (inWord) words.push_back(EncodeUtf8(word));
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(EncodeUtf8(word));
    return words;
}

// The host file a script's file name stands for: a URL as it is, a name through the path rules
// (backslashes, drive letters, the case of an existing name). False for an unmapped drive.
bool HostFile(Engine& e, const Text& name, std::string& file) {
    file = EncodeUtf8(name.view());
    if (platform::LooksLikeUrl(file) || e.platform.files == nullptr) return true;
    std::string path;
    if (!ExistingOrHostPath(*e.platform.files, file, path)) return false;
    file = path;
    return true;
}

void StartProgram(Engine& e, LaunchOperation operation, ShowCommand show) {
    RunState& st = e.state;
    const Text param = GetParam(e);
    if (st.errorCode != kNoError || !RequireParam(e, param.view())) return;

    int blank = 0;
    while (blank < param.size() && param[blank] != kBlank)
        ++blank;
    const Text name = param.substr(0, blank);
    const std::vector<std::string> words = SplitWords(
        param.view().substr(static_cast<std::size_t>(std::min(blank + 1, param.size()))));

    std::string file;
    platform::LaunchResult result;
    if (e.platform.programs != nullptr && HostFile(e, name, file)) {
        result = e.platform.programs->start(operation, file, words, show);
    }
    st.okFlag = result.started;
    if (!result.started) return;

    Text wait = GetParam(e);
    wait.upper();
    if (wait == U"WAIT") {
        st.waitModule = result.handle;
        e.platform.timer->arm(kProcessPollMs);
        st.waiting = true;
    }
}

}  // namespace

void CmdRun(Engine& e) {
    StartProgram(e, LaunchOperation::kOpen, ShowCommand::kShow);
}

void CmdRunH(Engine& e) {
    StartProgram(e, LaunchOperation::kOpen, ShowCommand::kHide);
}

void CmdRunM(Engine& e) {
    StartProgram(e, LaunchOperation::kOpen, ShowCommand::kShowMaximized);
}

void CmdRunZ(Engine& e) {
    StartProgram(e, LaunchOperation::kOpen, ShowCommand::kShowMinimized);
}

void CmdPrint(Engine& e) {
    StartProgram(e, LaunchOperation::kPrint, ShowCommand::kHide);
}

}  // namespace brenvik::engine
