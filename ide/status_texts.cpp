/*
 * Turns editor state into status bar texts and menu flags, with nothing kept between calls.
 */
#include "ide/status_texts.h"

namespace brenvik::ide {

QString PositionText(int line, int column) {
    return QStringLiteral("  Line: %1  Col: %2").arg(line + 1).arg(column + 1);
}

QString ModifiedText(bool modified) {
    return modified ? QStringLiteral("  Modified") : QString();
}

QString BreakpointText(int breakLine) {
    if (breakLine <= 0) return QString();
    return QStringLiteral("  Breakpoint: Line %1").arg(breakLine + 1);
}

EditEnabling EditMenuEnabling(const EditState& s) {
    EditEnabling e;
    // Copy, too, is off in a read-only editor, even with a selection.
    e.cut = e.copy = e.del = s.editable && s.hasSelection;
    e.paste = s.editable && s.clipboardHasText;
    e.undo = s.editable && s.canUndo;
    e.selectAll = s.editable;
    return e;
}

}  // namespace brenvik::ide
