#include "desktop/install.h"

#include "desktop/dialog/dialog.h"
#include "desktop/hotkeys/hotkeys.h"
#include "desktop/screen/pixel.h"

#include "desktop/lists/list_command.h"
#include "desktop/lists/list_functions.h"
#include "desktop/lists/list_slots.h"
#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "functions/catalogue.h"

namespace brenvik::desktop {

void Install(engine::Engine& e) {
    // Lists and directory listings.
    e.setCommand(engine::Command::kList, CmdList);
    e.clearListSlots = [&e] { ListSlotsOf(e).releaseAll(); };
    e.setFunction(functions::FunctionNumber("COUNT"), FnCount);
    e.setFunction(functions::FunctionNumber("INDEX"), FnIndex);
    e.setFunction(functions::FunctionNumber("ITEM"), FnItem);
    e.setFunction(functions::FunctionNumber("NEXT"), FnNext);
    e.setFunction(functions::FunctionNumber("MATCH"), FnMatch);
    e.setFunction(functions::FunctionNumber("FILE"), FnFile);
    // Window control and keystrokes.
    InstallWindowControl(e);
    // The script's dialog.
    InstallDialog(e);
    // Global hotkeys and the screen's colours.
    InstallHotkeys(e);
    InstallScreen(e);
}

}  // namespace brenvik::desktop
