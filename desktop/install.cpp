#include "desktop/install.h"

#include "desktop/dialog/dialog.h"

#include "desktop/lists/list_command.h"
#include "desktop/lists/list_functions.h"
#include "desktop/lists/list_slots.h"
#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "functions/evaluator.h"

namespace brenvik::desktop {

void Install(engine::Engine& e) {
    // Lists and directory listings.
    e.setCommand(engine::Command::kList, CmdList);
    e.clearListSlots = [&e] { ListSlotsOf(e).releaseAll(); };
    functions::InstallHandler(functions::Function::kCount, FnCount);
    functions::InstallHandler(functions::Function::kIndex, FnIndex);
    functions::InstallHandler(functions::Function::kItem, FnItem);
    functions::InstallHandler(functions::Function::kNext, FnNext);
    functions::InstallHandler(functions::Function::kMatch, FnMatch);
    functions::InstallHandler(functions::Function::kFile, FnFile);
    // Window control and keystrokes.
    InstallWindowControl(e);
    // The script's dialog.
    InstallDialog(e);
}

}  // namespace brenvik::desktop
