// Connects the script's dialog to an engine.
#include "desktop/dialog/dialog.h"
#include "desktop/lists/list_slots.h"
#include "desktop/windows/window_control.h"
#include "functions/evaluator.h"

namespace brenvik::desktop {

void InstallDialog(Engine& e) {
    DialogRecord& d = DialogRecordOf(e);
    ListSlotsOf(e).dialog = &d.lists;
    e.closeDialog = [&e] { CloseDialog(e); };
    e.setCommand(engine::Command::kDialog, CmdDialog);
    SetCreateDialogHandler(CreateDialog);
    functions::InstallHandler(functions::Function::kDlgText, FnDlgText);
    functions::InstallHandler(functions::Function::kEvent, FnEvent);
    functions::InstallHandler(functions::Function::kClick, FnClick);
}

}  // namespace brenvik::desktop
