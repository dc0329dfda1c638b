/*
 * Carries each list operation to the numbered slot or dialog list box that a ListRef holds, and
 * finds that list from the text a script gives. ResolveList() accepts a slot whose list is not
 * created; operations that reach into slot_->list need ResolveCreatedList() or a created() test
 * first.
 */
#include "desktop/lists/list_slots.h"

#include "engine/error_codes.h"

namespace brenvik::desktop {

using engine::Text;

int ListRef::count() const {
    return slot_ ? slot_->list->count() : dialog_->count();
}

void ListRef::setPosition(int position) const {
    if (slot_) {
        // A slot keeps any number, even one past the end; item(), put() and erase() test the range
        // when they use it.
        slot_->position = position;
    } else {
        dialog_->setPosition(position);
    }
}

bool ListRef::item(Text& out) const {
    if (!inRange()) return false;
    if (slot_) {
        out.assign(slot_->list->item(slot_->position));
    } else {
        out = dialog_->item(dialog_->position());
    }
    return true;
}

bool ListRef::put(const Text& text) const {
    if (!inRange()) return false;
    if (slot_) return slot_->list->put(slot_->position, text.view());
    return dialog_->put(dialog_->position(), text);
}

bool ListRef::add(std::u32string_view text) const {
    if (slot_) {
        slot_->list->add(text);
        // True even when a sorted list drops the text as a duplicate.
        return true;
    }
    return dialog_->add(Text(text));
}

bool ListRef::addAll(const std::vector<std::u32string_view>& texts) const {
    if (slot_) {
        slot_->list->addAll(texts);
        return true;
    }
    for (std::u32string_view t : texts) {
        // Stops at the first refusal; the texts added before it stay.
        if (!dialog_->add(Text(t))) return false;
    }
    return true;
}

bool ListRef::erase() const {
    if (!inRange()) return false;
    const int p = position();
    if (slot_) {
        slot_->list->erase(p);
    } else if (!dialog_->erase(p)) {
        return false;
    }
    // With three items and position 2, two remain and the position becomes 1. Erasing the only
    // item leaves it at 0.
    if (p >= count() && p > 0) setPosition(p - 1);
    return true;
}

void ListRef::clear() const {
    if (slot_) {
        slot_->list->clear();
    } else {
        dialog_->clear();
    }
    setPosition(0);
}

int ListRef::findContaining(std::u32string_view needle) const {
    if (slot_) return slot_->list->findContaining(slot_->position, needle);
    const int n = dialog_->count();
    // A negative position starts the search at the first item.
    for (int i = std::max(dialog_->position(), 0); i < n; ++i) {
        Text item = dialog_->item(i);
        item.upper();
        if (item.view().find(needle) != std::u32string_view::npos) return i;
    }
    return -1;
}

bool ResolveList(engine::Engine& e, const Text& reference, ListRef& out) {
    std::int32_t number = 0;
    if (reference.size() == 1) {
        // Other single characters fall outside 1 to 4, as A gives 65 - 48 = 17, and are looked up
        // as list box names.
        number = static_cast<std::int32_t>(reference[0]) - U'0';  // the common case: one digit
    } else if (!engine::ParseIntegerText(reference.view(), number)) {
        number = 0;
    }
    if (number >= 1 && number <= kListSlotCount) {
        out = ListRef(ListSlotsOf(e).slots[static_cast<std::size_t>(number - 1)]);
        return true;
    }
    DialogLists* dialog = ListSlotsOf(e).dialog;
    if (e.state.dialogOpen && dialog != nullptr) {
        if (DialogList* list = dialog->findList(e, reference)) {
            out = ListRef(*list);
            return true;
        }
    }
    e.state.errorCode = engine::kInvalidListOperation;
    return false;
}

bool ResolveCreatedList(engine::Engine& e, const Text& reference, ListRef& out) {
    if (!ResolveList(e, reference, out)) return false;
    if (out.created()) return true;
    e.state.errorCode = engine::kInvalidListOperation;
    return false;
}

}  // namespace brenvik::desktop
