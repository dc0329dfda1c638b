// The handlers of the commands that the engine provides itself.
#include "engine/commands.h"

namespace brenvik::engine {

// Maps each command to a plain function through a stateless switch, so the cases need not follow
// the enum's order. REM and END share one handler with an empty body, which makes them valid
// commands rather than null entries.
void CmdNothing(Engine&) {}

CommandFn BuiltinCommand(Command c) {
    // One case a line reads as the table it is.
    // clang-format off
    switch (c) {
        case Command::kChd: return CmdChd;
        case Command::kCopy: return CmdCopy;
        case Command::kDel: return CmdDel;
        case Command::kElse: return CmdElse;
        // END has nothing to undo: IF and ELSE find it by scanning the text, and no open-block
        // depth is kept in the run state.
        case Command::kEnd: return CmdNothing;
        case Command::kExit: return CmdExit;
        case Command::kGosub: return CmdGosub;
        case Command::kGoto: return CmdGoto;
        case Command::kIf: return CmdIf;
        case Command::kInfo: return CmdInfo;
        case Command::kMkd: return CmdMkd;
        case Command::kRem: return CmdNothing;
        case Command::kRepeat: return CmdRepeat;
        case Command::kShift: return CmdShift;
        case Command::kTitle: return CmdTitle;
        case Command::kUntil: return CmdUntil;
        case Command::kWait: return CmdWait;
        case Command::kRun: return CmdRun;
        case Command::kRunH: return CmdRunH;
        case Command::kRunM: return CmdRunM;
        case Command::kRunZ: return CmdRunZ;
        case Command::kPrint: return CmdPrint;
        case Command::kPlay: return CmdPlay;
        case Command::kBeep: return CmdBeep;
        case Command::kClipboard: return CmdClipboard;
        case Command::kWarn: return CmdWarn;
        case Command::kIniFile: return CmdIniFile;
        case Command::kRegistry: return CmdRegistry;
        case Command::kDde: return CmdDde;
        // kDialog, kList and kWindow end here, as does kCount. A new command without a case also
        // yields null, so test the result before calling it.
        default: return nullptr;
    }
    // clang-format on
}

}  // namespace brenvik::engine
