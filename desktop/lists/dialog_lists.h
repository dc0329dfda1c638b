// What the lists need of the script dialog: its list boxes, which a script names instead of a
// list number, and the files dropped on it. The dialog layer implements these and registers its
// DialogLists in ListSlots::dialog; until then no dialog list exists.
#pragma once

#include <vector>

#include "engine/text.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

// A list box of the open dialog: its items and its position (the control's ListPos).
class DialogList {
  public:
    virtual ~DialogList() = default;
    virtual int count() const = 0;
    // Item index, 0 <= index < count().
    virtual engine::Text item(int index) const = 0;
    // Each of these reports whether the list box did it.
    virtual bool put(int index, const engine::Text& text) = 0;
    // Appends; a sorted list box puts the text at its place and keeps duplicates.
    virtual bool add(const engine::Text& text) = 0;
    virtual bool erase(int index) = 0;
    virtual void clear() = 0;
    virtual int position() const = 0;
    virtual void setPosition(int position) = 0;
};

class DialogLists {
  public:
    virtual ~DialogLists() = default;
    // The list box called name in the open dialog, found as FindControl finds controls (which
    // clears okFlag when no control has the name); null when there is none or the control is not
    // a list box. The list stays valid until the dialog changes.
    virtual DialogList* findList(engine::Engine& e, const engine::Text& name) = 0;
    // The full names of the files of the pending drop, in the order the system reported them;
    // the drop is released. Empty when no drop is pending.
    virtual std::vector<engine::Text> takeDroppedFiles() = 0;
};

}  // namespace brenvik::desktop
