// HOTKEY SET, name, combination   takes the combination for the run under name (replacing what
//                                 name held); OKFlag tells whether the run has it
// HOTKEY CLEAR, name              lets go of it; without a name, of every hotkey of the run
//
// A press is the event NAME (upper-cased) followed by "HOTKEY", which ends a WAIT EVENT and is
// what @EVENT gives next. A combination that another program holds, that the X server keeps to
// itself (Ctrl+Alt+F1..F12), or that the desktop gives no program, leaves OKFlag clear and is told
// in one line (vlt writes it to standard error).
#include <string>
#include <vector>

#include "desktop/hotkeys/hotkeys.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"
#include "engine/run_control.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

constexpr engine::Keywords kSubCommands{"SETCLEAR"};
enum SubCommand : int {
    kSet = kSubCommands.at("SET"),
    kClear = kSubCommands.at("CLEAR"),
};

constexpr int kMaxSubCommand = 15;

// The hotkeys a run holds, each under its upper-cased name and a number of its own.
struct HotkeyTable final : engine::LayerState {
    struct Entry {
        Text name;
        platform::KeyCombination keys;
        int id = 0;
    };

    ~HotkeyTable() override { releaseAll(); }

    Entry* byName(const Text& name) {
        for (Entry& entry : entries) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }

    void release(const Text& name) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name == name) {
                if (hotkeys != nullptr) hotkeys->release(entries[i].id);
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void releaseAll() {
        if (hotkeys != nullptr) {
            for (const Entry& entry : entries)
                hotkeys->release(entry.id);
        }
        entries.clear();
    }

    platform::Hotkeys* hotkeys = nullptr;
    std::vector<Entry> entries;
    int nextId = 1;
};

void Tell(Engine& e, const std::string& text) {
    if (e.notice) e.notice(text);
}

void Set(Engine& e, HotkeyTable& table, const Text& name, const Text& combination) {
    platform::KeyCombination keys;
    if (!ParseKeyCombination(combination.view(), keys)) {
        e.state.failUnlessFailed(engine::kInvalidCommandParameter);
        return;
    }
    e.state.okFlag = false;
    const std::string written = CombinationText(keys);
    if (ReservedCombination(keys)) {
        Tell(e, written + " is kept by the X server to switch consoles: no program receives it");
        return;
    }
    for (const HotkeyTable::Entry& entry : table.entries) {
        if (entry.keys == keys && !(entry.name == name)) {
            Tell(e, written + " is taken already by the hotkey " +
                        engine::EncodeUtf8(entry.name.view()));
            return;
        }
    }
    if (table.hotkeys == nullptr) {
        Tell(e, "this desktop gives programs no global hotkeys: " + written + " is not taken");
        return;
    }
    HotkeyTable::Entry* entry = table.byName(name);
    const int id = entry != nullptr ? entry->id : table.nextId++;
    switch (table.hotkeys->grab(id, keys)) {
        case platform::HotkeyGrab::kHeld:
            if (entry == nullptr) {
                table.entries.push_back({name, keys, id});
            } else {
                entry->keys = keys;
            }
            e.state.okFlag = true;
            e.state.hotkeysHeld = true;
            return;
        case platform::HotkeyGrab::kTaken:
            Tell(e, written + " is taken by another program");
            break;
        case platform::HotkeyGrab::kNoKey:
            Tell(e, written + " has no key on this keyboard");
            break;
        case platform::HotkeyGrab::kNoRoute:
            Tell(e, "this desktop gives programs no global hotkeys: " + written + " is not taken");
            break;
    }
    // What the name held before is gone with the failed grab.
    if (entry != nullptr) table.release(name);
    e.state.hotkeysHeld = !table.entries.empty();
}

}  // namespace

void CmdHotkey(Engine& e) {
    Text sub = engine::GetParam(e);
    sub.truncate(kMaxSubCommand);
    Text name = engine::GetParam(e);
    name.upper();
    const Text combination = engine::GetParam(e);
    HotkeyTable& table = e.layer<HotkeyTable>();
    switch (engine::KeywordPos(e, sub.view(), kSubCommands)) {
        case kSet:
            if (!engine::RequireParam(e, name.view()) ||
                !engine::RequireParam(e, combination.view())) {
                return;
            }
            Set(e, table, name, combination);
            return;
        case kClear:
            if (name.empty()) {
                table.releaseAll();
            } else {
                table.release(name);
            }
            e.state.hotkeysHeld = !table.entries.empty();
            return;
        case -1:  // an empty sub-command: error 2 is set
            return;
        default:
            e.state.failUnlessFailed(engine::kInvalidCommandParameter);
            return;
    }
}

void InstallHotkeys(Engine& e) {
    e.setCommand(engine::Command::kHotkey, CmdHotkey);
    HotkeyTable& table = e.layer<HotkeyTable>();
    table.hotkeys = e.platform.hotkeys;
    e.releaseHeld = [&e] {
        e.layer<HotkeyTable>().releaseAll();
        e.state.hotkeysHeld = false;
    };
    if (table.hotkeys == nullptr) return;
    table.hotkeys->setPressedHandler([&e](int id) {
        for (const HotkeyTable::Entry& entry : e.layer<HotkeyTable>().entries) {
            if (entry.id != id) continue;
            Text event = entry.name;
            event.append(U"HOTKEY");
            event.truncate(engine::kMaxEventName);
            e.state.eventName = event;
            engine::ResumeAfterEvent(e);
            return;
        }
    });
}

}  // namespace brenvik::desktop
