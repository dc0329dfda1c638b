#include "engine/run_loop.h"

#include <array>

#include "engine/command_line.h"
#include "engine/decoded_lines.h"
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

// Runs a decoded line whose text stands in scan.lineText.
void Dispatch(Engine& e, const DecodedLine& d) {
    switch (d.kind) {
        case DecodedLine::Kind::kUnknown:
        case DecodedLine::Kind::kSkip:
            return;
        case DecodedLine::Kind::kAssignment:
            e.scan.scanPos = d.scanPos;
            CmdAssignment(e, d.id);
            return;
        case DecodedLine::Kind::kCommand:
            if (CommandFn fn = e.command(static_cast<Command>(d.id))) {
                e.scan.scanPos = d.scanPos;
                fn(e);
                return;
            }
            break;
        case DecodedLine::Kind::kInvalid:
            break;
    }
    e.state.errorCode = kInvalidCommand;
}

}  // namespace

bool LookupCommand(std::u32string_view word, Command& command) {
    return !word.empty() && kGroups[GroupOf(word[0])].find(word, command);
}

std::string_view CommandName(Command command) {
    for (const CommandGroup& group : kGroups) {
        for (const auto& entry : group.entries) {
            if (entry.position != 0 && entry.id == command) return entry.name;
        }
    }
    return {};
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
    e.syncDecodedLines();
    // The text cannot change while a pass runs; it may have changed while the run was stopped,
    // and a line beyond its end then ends the run.
    const int count = src.lineCount();
    while (true) {
        e.platform.events->processPending();
        if (st.currentLine < 0 || st.currentLine >= count) {
            st.runEnded = true;
            break;
        }
        src.readLine(st.currentLine, e.scan.lineText);
        DecodedLine& decoded = e.decodedLine(st.currentLine);
        e.scan.decoded = &decoded;
        Dispatch(e, decoded);
        e.scan.decoded = nullptr;
        ++st.currentLine;
        if (st.currentLine >= count || st.errorCode > 0) st.runEnded = true;
        if (st.runEnded || st.stopRequested || st.singleStep || st.currentLine == st.breakLine ||
            st.waiting) {
            break;
        }
    }
}

}  // namespace brenvik::engine
