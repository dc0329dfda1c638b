#include "engine/run_loop.h"

#include <array>
#include <functional>
#include <new>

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

// ORDER COMMANDS: one group per range of first characters, see GroupOf. Each group finds its
// names' positions in its text when it compiles.
constexpr CommandGroup kGroups[] = {
    {"BEEPCHDCLIPBOARDCOPY",
     {{{Command::kBeep, "BEEP"},
       {Command::kChd, "CHD"},
       {Command::kClipboard, "CLIPBOARD"},
       {Command::kCopy, "COPY"}}}},
    {"DELDIALOGELSENDDEXIT",
     {{{Command::kDel, "DEL"},
       {Command::kDialog, "DIALOG"},
       {Command::kElse, "ELSE"},
       {Command::kEnd, "END"},
       {Command::kDde, "DDE"},
       {Command::kExit, "EXIT"}}}},
    // HOTKEY came later: added at the end, it leaves every earlier word as it was.
    {"GOSUBGOTOIFINFOINIFILEHOTKEY",
     {{{Command::kGosub, "GOSUB"},
       {Command::kGoto, "GOTO"},
       {Command::kIf, "IF"},
       {Command::kInfo, "INFO"},
       {Command::kIniFile, "INIFILE"},
       {Command::kHotkey, "HOTKEY"}}}},
    {"LISTMKD", {{{Command::kList, "LIST"}, {Command::kMkd, "MKD"}}}},
    {"PRINTREGISTRYREMREPEATRUNRUNHRUNMRUNZPLAY",
     {{{Command::kPrint, "PRINT"},
       {Command::kRegistry, "REGISTRY"},
       {Command::kRem, "REM"},
       {Command::kRepeat, "REPEAT"},
       {Command::kRun, "RUN"},
       {Command::kRunH, "RUNH"},
       {Command::kRunM, "RUNM"},
       {Command::kRunZ, "RUNZ"},
       {Command::kPlay, "PLAY"}}}},
    {"SHIFTITLEUNTILWAITWINDOWARN",
     {{{Command::kShift, "SHIFT"},
       {Command::kTitle, "TITLE"},
       {Command::kUntil, "UNTIL"},
       {Command::kWait, "WAIT"},
       {Command::kWindow, "WINDOW"},
       {Command::kWarn, "WARN"}}}},
};

// The group of a command word by the code of its first character: up to C, D..F, G..J, K..M,
// N..R, and S or above.
constexpr int GroupOf(char32_t first) {
    if (first <= U'C') return 0;
    if (first <= U'F') return 1;
    if (first <= U'J') return 2;
    if (first <= U'M') return 3;
    if (first <= U'R') return 4;
    return 5;
}

// Whether every command stands in the group that GroupOf gives its name.
constexpr bool CommandsInTheirGroups() {
    for (int g = 0; g < static_cast<int>(std::size(kGroups)); ++g) {
        for (const auto& entry : kGroups[g].entries) {
            if (!entry.name.empty() && GroupOf(static_cast<unsigned char>(entry.name[0])) != g) {
                return false;
            }
        }
    }
    return true;
}
static_assert(CommandsInTheirGroups());

// The file-name part of a path: what follows its last "\", "/" or ":".
Text FileNamePart(const Text& path) {
    int start = 0;
    for (int i = 0; i < path.size(); ++i) {
        if (path[i] == U'\\' || path[i] == U'/' || path[i] == U':') start = i + 1;
    }
    return path.substr(start, path.size() - start);
}

// Runs a decoded line whose text stands in scan.lineText, or is read when it is needed.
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

bool StopPending(Engine& e) {
    if (e.platform.events != nullptr) e.platform.events->processPending();
    return e.state.stopRequested;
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
    if (e.releaseHeld) e.releaseHeld();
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
    if (e.endWait) {
        const std::function<void()> end = std::move(e.endWait);
        e.endWait = nullptr;
        end();
    }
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
        DecodedLine* decoded = e.knownDecodedLine(st.currentLine);
        if (decoded != nullptr && decoded->runsWithoutText) {
            e.scan.unreadLine = st.currentLine;
        } else {
            src.readLine(st.currentLine, e.scan.lineText);
            decoded = &e.decodedLine(st.currentLine);
        }
        e.scan.decoded = decoded;
        e.scan.callsMade = 0;
        try {
            Dispatch(e, *decoded);
        } catch (const std::bad_alloc&) {
            // A command that asked for more memory than there is ends the run, not the program.
            st.errorCode = kOutOfMemory;
            e.scan.planFrame = nullptr;
            e.scan.unwritten = 0;
        }
        e.scan.decoded = nullptr;
        e.scan.unreadLine = -1;
        ++st.currentLine;
        if (st.currentLine >= count || st.errorCode > 0) st.runEnded = true;
        if (st.runEnded || st.stopRequested || st.singleStep || st.currentLine == st.breakLine ||
            st.waiting) {
            break;
        }
    }
}

}  // namespace brenvik::engine
