// The dialog's list boxes as lists that LIST and the list functions name, and the files of the
// last drop.
#include "desktop/dialog/dialog_record.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {

DialogList* DialogListBoxes::findList(Engine& e, const Text& name) {
    const int i = FindControl(e, name);
    if (i < 0) return nullptr;
    DialogEntry& entry = record_.controls[i];
    if (entry.kind != kListKind || !entry.control) return nullptr;
    record_.listBoxes[i].bind(entry);
    return &record_.listBoxes[i];
}

std::vector<Text> DialogListBoxes::takeDroppedFiles() {
    std::vector<Text> files;
    if (!record_.dropPending) return files;
    files.swap(record_.droppedFiles);
    record_.dropPending = false;
    return files;
}

Text DialogListBox::item(int index) const {
    return engine::TextFromUtf8(entry_->control->item(index));
}

bool DialogListBox::put(int index, const Text& text) {
    return entry_->control->put(index, engine::EncodeUtf8(text.view()));
}

bool DialogListBox::add(const Text& text) {
    return entry_->control->add(engine::EncodeUtf8(text.view()));
}

}  // namespace brenvik::desktop
