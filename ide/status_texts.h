// The texts of the script window's status bar, and the enabling of its Edit menu.
#pragma once

#include <QString>

namespace brenvik::ide {

// sbPosn: "  Line: " and "  Col: " with the caret's line and column counted from 0.
QString PositionText(int line, int column);
// sbModified: "  Modified" or nothing.
QString ModifiedText(bool modified);
// sbBreakpoint: "  Breakpoint: Line " and the line counted from 1; nothing for none, and
// nothing for a breakpoint on the first line (index 0), which never stops a run.
QString BreakpointText(int breakLine);

// What the Edit menu's items depend on when it opens.
struct EditState {
    bool editable = true;  // the editor is not read-only (no run running or suspended)
    bool hasSelection = false;
    bool clipboardHasText = false;
    bool canUndo = false;
};

struct EditEnabling {
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool del = false;
    bool selectAll = false;
    friend bool operator==(const EditEnabling&, const EditEnabling&) = default;
};

EditEnabling EditMenuEnabling(const EditState& s);

}  // namespace brenvik::ide
