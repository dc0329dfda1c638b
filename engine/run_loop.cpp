#include "engine/run_loop.h"

#include <array>

#include "engine/command_line.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword_table.h"
#include "engine/message_boxes.h"
#include "platform/event_pump.h"

namespace brenvik::engine {
namespace {

using CommandGroup = KeywordGroup<Command, 11>;

// ORDER COMMANDS: one group per range of first characters, see GroupOf.
constexpr CommandGroup kGroups[] = {
    {"BEEPCHDCLIPBOARDCOPY",
     {{{1, Command::kBeep, "BEEP"},
       {5, Command::kChd, "CHD"},
       {8, Command::kClipboard, "CLIPBOARD"},
       {17, Command::kCopy, "COPY"}}}},
    {"DELDIALOGELSENDDEXIT",
     {{{1, Command::kDel, "DEL"},
       {4, Command::kDialog, "DIALOG"},
       {10, Command::kElse, "ELSE"},
       {13, Command::kEnd, "END"},
       {15, Command::kDde, "DDE"},
       {17, Command::kExit, "EXIT"}}}},
    {"GOSUBGOTOIFINFOINIFILE",
     {{{1, Command::kGosub, "GOSUB"},
       {6, Command::kGoto, "GOTO"},
       {10, Command::kIf, "IF"},
       {12, Command::kInfo, "INFO"},
       {16, Command::kIniFile, "INIFILE"}}}},
    {"LISTMKD", {{{1, Command::kList, "LIST"}, {5, Command::kMkd, "MKD"}}}},
    {"PRINTREGISTRYREMREPEATRUNRUNHRUNMRUNZPLAY",
     {{{1, Command::kPrint, "PRINT"},
       {6, Command::kRegistry, "REGISTRY"},
       {14, Command::kRem, "REM"},
       {17, Command::kRepeat, "REPEAT"},
       {23, Command::kRun, "RUN"},
       {26, Command::kRunH, "RUNH"},
       {30, Command::kRunM, "RUNM"},
       {34, Command::kRunZ, "RUNZ"},
       {38, Command::kPlay, "PLAY"}}}},
    {"SHIFTITLEUNTILWAITWINDOWARN",
     {{{1, Command::kShift, "SHIFT"},
       {5, Command::kTitle, "TITLE"},
       {10, Command::kUntil, "UNTIL"},
       {15, Command::kWait, "WAIT"},
       {19, Command::kWindow, "WINDOW"},
       {24, Command::kWarn, "WARN"}}}},
};

// The group of a command word by the code of its first character: up to C, D..F, G..J, K..M,
// N..R, and S or above.
int GroupOf(char32_t first) {
    if (first <= U'C') return 0;
    if (first <= U'F') return 1;
    if (first <= U'J') return 2;
    if (first <= U'M') return 3;
    if (first <= U'R') return 4;
    return 5;
}

static_assert(NamesStandAtTheirPositions(kGroups));

// The file-name part of a path: what follows its last "\", "/" or ":".
Text FileNamePart(const Text& path) {
    int start = 0;
    for (int i = 0; i < path.size(); ++i) {
        if (path[i] == U'\\' || path[i] == U'/' || path[i] == U':') start = i + 1;
    }
    return path.substr(start, path.size() - start);
}

// Runs the command of the current line (ScanPos stands after the command word).
void Dispatch(Engine& e) {
    const Text& word = e.scan.commandWord;
    if (word[0] == U'%') {
        CmdAssignment(e);
        return;
    }
    Command command;
    CommandFn fn = nullptr;
    if (LookupCommand(word.view(), command)) fn = e.command(command);
    if (fn == nullptr) {
        e.state.errorCode = kInvalidCommand;
        return;
    }
    fn(e);
}

// Reads the command word of scan.lineText; false when the line is one the loop skips.
bool ReadCommandWord(LineScan& s) {
    const Text& line = s.lineText;
    const int length = line.size();
    if (length == 0 || line[0] == U':') return false;
    int pos = 1;
    while (line[pos - 1] == kBlank && pos < length)
        ++pos;
    s.scanPos = pos;
    if (pos == length) return false;
    const int start = pos;
    ++pos;
    while (pos <= length && line[pos - 1] != kBlank)
        ++pos;
    s.scanPos = pos;
    // Upper-cased while copied: a word is a few characters, and a copy followed by a separate
    // pass would read back characters still on their way to memory.
    s.commandWord.clear();
    for (int p = start; p < pos; ++p)
        s.commandWord.push_back(UpperChar(line[p - 1]));
    return true;
}

}  // namespace

bool LookupCommand(std::u32string_view word, Command& command) {
    return !word.empty() && kGroups[GroupOf(word[0])].find(word, command);
}

void ResetForFreshStart(Engine& e) {
    RunState& st = e.state;
    st.stopRequested = false;
    st.title = FileNamePart(e.scriptFileName);
    st.title.truncate(kMaxTitle);
    if (st.dialogOpen && e.closeDialog) e.closeDialog();
    st.currentLine = 0;
    ParseCommandLine(e, st.interactive);
    st.okFlag = true;
    st.iniFileName = Text::FromLatin1("VELTRA.INI");
    st.repeatDepth = 0;
    st.gosubDepth = 0;
    st.waitModule = 0;
    st.ddeLinkOpen = false;
    st.runStarted = true;
}

void RunLoop(Engine& e, bool fresh) {
    RunState& st = e.state;
    const ScriptSource& src = e.source();
    st.runEnded = false;
    st.waiting = false;
    st.eventWait = false;
    if (src.lineCount() == 0) {
        ShowWarning(e, "Script file is empty");
        st.runEnded = true;
        st.errorCode = kNoError;
        return;
    }
    if (fresh) ResetForFreshStart(e);
    st.errorCode = kNoError;
    while (true) {
        e.platform.events->processPending();
        const int count = src.lineCount();
        // The text may have changed while the run was stopped; a line beyond its end ends it.
        if (st.currentLine < 0 || st.currentLine >= count) {
            st.runEnded = true;
            break;
        }
        src.readLine(st.currentLine, e.scan.lineText);
        if (ReadCommandWord(e.scan)) Dispatch(e);
        ++st.currentLine;
        if (st.currentLine >= src.lineCount() || st.errorCode > 0) st.runEnded = true;
        if (st.runEnded || st.stopRequested || st.singleStep || st.currentLine == st.breakLine ||
            st.waiting) {
            break;
        }
    }
}

}  // namespace brenvik::engine
