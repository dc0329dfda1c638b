// The toolbar's glyphs: the desktop theme's icon where it has one, else the program's own
// picture (Qt resources), each with its disabled state.
#pragma once

#include <QIcon>

namespace brenvik::ide {

enum class Glyph {
    kNew,
    kOpen,
    kSave,
    kCut,
    kCopy,
    kPaste,
    kFind,
    kFindNext,
    kReplace,
    kRun,
    kStop,
    kContinue,
    kStep,
    kBreakpoint,
    kWatch,
    kRecord,
    kHelp,
    kHelpSearch,
    kExit,
};

QIcon GlyphIcon(Glyph glyph);

// The program's own icon (the About box, the windows).
QIcon ProgramIcon();

}  // namespace brenvik::ide
