// The script's dialog: WINDOW CREATEDLG, the DIALOG command, @DLGTEXT, @EVENT and @CLICK.
#pragma once

#include "desktop/dialog/dialog_record.h"

namespace brenvik::desktop {

// WINDOW CREATEDLG with its title; the parameters after it are read here.
void CreateDialog(Engine& e, const Text& title);

// DIALOG sub-command, ...
void CmdDialog(Engine& e);

// @DLGTEXT(name), @EVENT(any), @CLICK(item).
Text FnDlgText(Engine& e);
Text FnEvent(Engine& e);
Text FnClick(Engine& e);

// Installs the dialog's command, functions and hooks (the close at the end of a run, the list
// boxes as lists).
void InstallDialog(Engine& e);

}  // namespace brenvik::desktop
