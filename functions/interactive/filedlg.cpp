// @FILEDLG(filter, title): the full path of a file the user chooses in the file-open dialog,
// empty when cancelled; okFlag is left alone.
//
// A filter "*.ext" becomes the pair "EXT file (*.ext)|*.ext" (the three characters after "*."
// upper-cased); any other filter, the empty one too, is taken as the dialog's filter as it is.
// An empty title keeps the one of the previous call. The dialog opens with the file chosen last.
#include "engine/engine.h"
#include "engine/text_codec.h"
#include "functions/families.h"
#include "functions/interactive/file_dialog_settings.h"
#include "platform/file_dialog.h"

namespace brenvik::functions {
namespace {

std::u32string DialogFilter(const Text& filter) {
    const std::u32string_view f = filter.view();
    if (f.size() < 2 || f[0] != U'*' || f[1] != U'.') return std::u32string(f);
    std::u32string built(f.substr(2, 3));
    for (char32_t& c : built)
        c = engine::UpperChar(c);
    built += U" file (";
    built += f;
    built += U")|";
    built += f;
    return built;
}

}  // namespace

// A host without a file dialog answers as a cancel; the settings change all the same.
Text FnFileDlg(Engine& e) {
    FileDialogSettings& settings = e.layer<FileDialogSettings>();
    settings.filter = engine::EncodeUtf8(DialogFilter(ReadArg(e)));
    const Text title = ReadArg(e);
    if (!title.empty()) settings.title = engine::EncodeUtf8(title.view());
    if (e.platform.fileDialog == nullptr) return {};
    std::string chosen = settings.fileName;
    if (!e.platform.fileDialog->open(settings.title, settings.filter, chosen)) return {};
    settings.fileName = chosen;
    return engine::TextFromUtf8(chosen);
}

}  // namespace brenvik::functions
