// @WINEXISTS(title) and @WINPOS(title, item), and the installation of window control.
#include <string_view>

#include "desktop/controls/controls.h"
#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "functions/catalogue.h"
#include "functions/evaluator.h"
#include "functions/families.h"
#include "platform/program_launcher.h"

namespace brenvik::desktop {
namespace {

// The names overlap: the T of LEFT also begins TOP, and the H of WIDTH also begins HEIGHT. The
// enumerators are computed from this same text, so they follow when it is changed.
constexpr engine::Keywords kPosItems{"LEFTOPWIDTHEIGHT"};
enum PosItem : int {
    kLeft = kPosItems.at("LEFT"),
    kTop = kPosItems.at("TOP"),
    kWidth = kPosItems.at("WIDTH"),
    kHeight = kPosItems.at("HEIGHT"),
};

}  // namespace

Text FnWinExists(Engine& e) {
    const Text title = functions::ReadArg(e);
    // The answer is given in the returned text alone; okFlag is not set here, unlike in FnWinPos.
    return functions::Truth(FindWindowByTitle(e, title) != 0);
}

Text FnWinPos(Engine& e) {
    const Text title = functions::ReadArg(e);
    // Both arguments are read before the lookup, title first, so the item is consumed even when no
    // window is found.
    Text item = functions::ReadArg(e);
    const platform::WindowId w = FindWindowByTitle(e, title);
    platform::WindowRect r;
    // The test of w comes first because a 0 may mean that there is no window system to ask. This
    // failure returns an empty text and leaves errorCode alone, unlike an unknown item below.
    if (w == 0 || !e.platform.windows->frameRect(w, r)) {
        e.state.okFlag = false;
        return Text();
    }
    item.upper();
    int value = 0;
    switch (engine::KeywordLookup(item.view(), kPosItems)) {
        case kLeft:
            value = r.left;
            break;
        case kTop:
            value = r.top;
            break;
        case kWidth:
            value = r.width;
            break;
        case kHeight:
            value = r.height;
            break;
        // Reached only once a window was found: with no match, even a wrong item name gives just
        // the empty text above.
        default:
            e.state.errorCode = engine::kInvalidFunctionArgument;
            e.state.okFlag = false;
            return engine::IntToText(engine::kNotANumber);
    }
    e.state.okFlag = true;
    return engine::IntToText(value);
}

void InstallWindowControl(Engine& e) {
    e.setCommand(engine::Command::kWindow, CmdWindow);
    e.setFunction(functions::FunctionNumber("WINEXISTS"), FnWinExists);
    e.setFunction(functions::FunctionNumber("WINPOS"), FnWinPos);
    e.setFunction(functions::FunctionNumber("CTLTEXT"), FnCtlText);
    e.setFunction(functions::FunctionNumber("CTLEXISTS"), FnCtlExists);
    // RUNH, RUNM, RUNZ and PRINT: the first window of the started program is hidden, maximised
    // or minimised; RUN leaves it as the program shows it.
    platform::ProgramLauncher* programs = e.platform.programs;
    platform::WindowSystem* windows = e.platform.windows;
    if (programs == nullptr || windows == nullptr) return;
    programs->setStartedHook([windows](std::uint32_t pid, platform::ShowCommand show) {
        switch (show) {
            case platform::ShowCommand::kHide:
                windows->showFirstWindowOf(pid, platform::ShowMode::kHide);
                break;
            case platform::ShowCommand::kShowMaximized:
                windows->showFirstWindowOf(pid, platform::ShowMode::kShowMaximized);
                break;
            case platform::ShowCommand::kShowMinimized:
                windows->showFirstWindowOf(pid, platform::ShowMode::kShowMinimized);
                break;
            case platform::ShowCommand::kShow:
                break;
        }
    });
}

}  // namespace brenvik::desktop
