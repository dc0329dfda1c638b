#include "engine/run_loop.h"

#include <array>
#include <new>

#include "engine/command_line.h"
#include "engine/decoded_lines.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword_table.h"
#include "engine/message_boxes.h"
#include "platform/event_pump.h"

namespace brenvik::engine {
namespace {

// A line of commands.def: a group's packed keyword text, or a command's row.
struct Row {
    bool keywords;
    std::string_view text;
    Command command;
};

constexpr Row kRows[] = {
#define KEYWORDS(text) {true, text, Command::kCount},
#define COMMAND(name, id, read) {false, name, Command::k##id},
#define INSTALLED(name, id, read) {false, name, Command::k##id},
#include "engine/commands.def"
#undef INSTALLED
#undef COMMAND
#undef KEYWORDS
};

// Room for the most commands of one group (N..R, nine) and a few more.
constexpr std::size_t kGroupRoom = 11;
using CommandGroup = KeywordGroup<Command, kGroupRoom>;
constexpr int kGroupCount = 6;

// The packed text of group g, the g-th KEYWORDS row.
consteval std::string_view GroupText(int g) {
    int group = -1;
    for (const Row& row : kRows) {
        if (row.keywords && ++group == g) return row.text;
    }
    throw "fewer KEYWORDS groups than GroupOf tells apart";
}

// The commands of group g, the rows after its KEYWORDS row.
consteval std::array<KeywordEntry<Command>, kGroupRoom> GroupEntries(int g) {
    std::array<KeywordEntry<Command>, kGroupRoom> entries{};
    std::size_t n = 0;
    int group = -1;
    for (const Row& row : kRows) {
        if (row.keywords) {
            ++group;
        } else if (group == g) {
            if (n == kGroupRoom) throw "a group has more commands than kGroupRoom";
            entries[n++] = {row.command, row.text};
        }
    }
    return entries;
}

consteval int KeywordRows() {
    int n = 0;
    for (const Row& row : kRows)
        n += row.keywords ? 1 : 0;
    return n;
}
static_assert(KeywordRows() == kGroupCount, "one KEYWORDS row for each group GroupOf tells apart");
static_assert(kRows[0].keywords, "commands.def opens with a KEYWORDS row");

// ORDER COMMANDS: one group per range of first characters, see GroupOf. Each group finds its
// names' positions in its text when it compiles.
constexpr CommandGroup kGroups[kGroupCount] = {
    {GroupText(0), GroupEntries(0)}, {GroupText(1), GroupEntries(1)},
    {GroupText(2), GroupEntries(2)}, {GroupText(3), GroupEntries(3)},
    {GroupText(4), GroupEntries(4)}, {GroupText(5), GroupEntries(5)},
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
