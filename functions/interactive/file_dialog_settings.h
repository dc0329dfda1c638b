// The settings of the file dialog that @FILEDLG opens, kept for the life of the interpreter so
// that the filter, the title and the last chosen file carry over from one call to the next.
#pragma once

#include <string>

#include "engine/engine.h"

namespace brenvik::functions {

struct FileDialogSettings final : engine::LayerState {
    std::string title = "Choose File";
    std::string filter = "All files (*.*)|*.*";  // description and pattern pairs, "|" between
    std::string fileName;                        // the file chosen last, empty before the first
};

}  // namespace brenvik::functions
