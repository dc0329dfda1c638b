// The four numbered lists of an interpreter, and the lists a script names: a number 1..4 or a
// list box of the open dialog.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "desktop/lists/dialog_lists.h"
#include "desktop/lists/numbered_list.h"
#include "engine/engine.h"
#include "engine/text.h"

namespace brenvik::desktop {

inline constexpr int kListSlotCount = 4;

// A numbered slot: a list once created, and its position (0-based index of the current item).
// The position is 32 bits wide, so that lists of more than 32,767 items can be walked.
struct ListSlot {
    std::unique_ptr<NumberedList> list;
    int position = 0;
};

struct ListSlots : engine::LayerState {
    std::array<ListSlot, kListSlotCount> slots;
    // The dialog layer's list boxes; null while no dialog layer is installed.
    DialogLists* dialog = nullptr;

    // Every list released (a fresh start of a run); the positions stay, CREATE sets them again.
    void releaseAll() {
        for (ListSlot& s : slots)
            s.list.reset();
    }
};

inline ListSlots& ListSlotsOf(engine::Engine& e) {
    return e.layer<ListSlots>();
}

// A list that a script named: a numbered slot (created or not) or a dialog list box, with the
// basic operations on it. A copy refers to the same list.
class ListRef {
  public:
    ListRef() = default;
    explicit ListRef(ListSlot& slot) : slot_(&slot) {}
    explicit ListRef(DialogList& list) : dialog_(&list) {}

    bool numbered() const { return slot_ != nullptr; }
    // A dialog list always exists; a numbered one once CREATE made it.
    bool created() const { return dialog_ != nullptr || slot_->list != nullptr; }
    ListSlot* slot() const { return slot_; }
    // The slot's list: numbered() and created().
    NumberedList& list() const { return *slot_->list; }

    int count() const;
    int position() const { return slot_ ? slot_->position : dialog_->position(); }
    void setPosition(int position) const;
    bool inRange() const {
        const int p = position();
        return p >= 0 && p < count();
    }

    // The item at the position; false when there is none.
    bool item(engine::Text& out) const;
    // The item at the position becomes text; false on a sorted numbered list or without an item
    // at the position.
    bool put(const engine::Text& text) const;
    // Appends text, or inserts it in order (a sorted numbered list drops a text equal to an item).
    bool add(std::u32string_view text) const;
    // The same as add of each text in order.
    bool addAll(const std::vector<std::u32string_view>& texts) const;
    // Deletes the item at the position; a position at or past the end then moves back by one,
    // down to 0.
    bool erase() const;
    // No items, position 0.
    void clear() const;
    // The first index from the position on whose item contains needle (upper-cased, a..z), or -1.
    int findContaining(std::u32string_view needle) const;

  private:
    ListSlot* slot_ = nullptr;
    DialogList* dialog_ = nullptr;
};

// The list that reference names: a whole number 1..4 (as TextToInt reads it) is that numbered
// slot; another text, while a dialog is open, its list box of that name. For anything else,
// error 4 and false.
bool ResolveList(engine::Engine& e, const engine::Text& reference, ListRef& out);

// ResolveList, and error 4 as well for a numbered list that is not created.
bool ResolveCreatedList(engine::Engine& e, const engine::Text& reference, ListRef& out);

}  // namespace brenvik::desktop
