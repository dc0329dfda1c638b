// How scripts name a control inside another program's window: "ROLE:NAME#INDEX", every part but
// the name optional ("Save", "button:Save", "edit:", "checkbox:Wrap lines#2"), and the same text
// back for a control of a tree, which LIST CONTROLS writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"

namespace brenvik::desktop {

// The word scripts use for a kind of control ("button", "checkbox", "edit").
std::string_view RoleWord(platform::ControlRole role);
// The kind a word names, compared without regard to the case of a..z; false for none.
bool RoleOfWord(std::u32string_view word, platform::ControlRole& role);

// A control as a script names it.
struct ControlName {
    bool anyRole = true;
    platform::ControlRole role = platform::ControlRole::kOther;
    std::u32string name;  // empty with a role: any control of that role
    int index = 1;        // the index-th of the controls that match, in tree order
};

// ControlName of text: a first part before ":" that is a role word is the role; a last part of
// "#" and digits the index. False when the index is 0 or beyond 32767.
bool ParseControlName(std::u32string_view text, ControlName& out);

// Whether a control's name (decoded) matches the name asked for, without regard to the case of
// a..z.
bool NamesMatch(std::u32string_view name, std::u32string_view wanted);

// The place in controls of the control that name names, or -1.
int FindControl(const std::vector<platform::ControlNode>& controls, const ControlName& name);

// The texts that name each of controls so that FindControl finds it again: "role:name", with
// "#k" for the k-th of its role and name when k is above 1 or the name ends in "#" and digits.
std::vector<std::u32string> ControlReferences(const std::vector<platform::ControlNode>& controls);

}  // namespace brenvik::desktop
