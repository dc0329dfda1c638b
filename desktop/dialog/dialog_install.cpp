// Connects the script's dialog to an engine.
#include "desktop/dialog/dialog.h"
#include "desktop/lists/list_slots.h"
#include "desktop/windows/window_control.h"
#include "functions/catalogue.h"

namespace brenvik::desktop {

// Hooks the dialog's commands, script functions and list boxes into an engine, whose own
// DialogRecord they then work on.
void InstallDialog(Engine& e) {
    DialogRecord& d = DialogRecordOf(e);
    ListSlotsOf(e).dialog = &d.lists;
    // Holds e by reference, so the engine must stay at this address while the callback can run.
    e.closeDialog = [&e] { CloseDialog(e); };
    e.setCommand(engine::Command::kDialog, CmdDialog);
    SetCreateDialogHandler(CreateDialog);
    e.setFunction(functions::FunctionNumber("DLGTEXT"), FnDlgText);
    e.setFunction(functions::FunctionNumber("EVENT"), FnEvent);
    e.setFunction(functions::FunctionNumber("CLICK"), FnClick);
}

}  // namespace brenvik::desktop
