// ROLE:NAME#INDEX. The role is only a role when its word is one of the table below, so a name
// such as "File name:" needs no role before it; the index is only an index when the text ends in
// "#" and digits, so "Track #2" as a name is written "label:Track #2#1".
#include "desktop/controls/control_name.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "engine/text.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

using platform::ControlRole;

// ORDER CONTROL ROLES: one word per kind, in the order of platform::ControlRole.
constexpr std::array<std::string_view, static_cast<int>(ControlRole::kCount)> kRoleWords = {
    "other",  "button",     "togglebutton",  "checkbox",      "radiobutton", "menubar",
    "menu",   "menuitem",   "checkmenuitem", "radiomenuitem", "tablist",     "tab",
    "edit",   "label",      "statusbar",     "list",          "listitem",    "combobox",
    "tree",   "treeitem",   "table",         "cell",          "toolbar",     "scrollbar",
    "slider", "spinbutton", "progressbar",   "panel",         "image",       "link",
    "dialog", "frame",
};

constexpr int kMaxIndex = 32767;

char32_t Upper(char32_t c) {
    return engine::UpperChar(c);
}

// Whether text ends in "#" and at least one digit; then start is the place of the "#".
bool EndsInIndex(std::u32string_view text, std::size_t& start) {
    std::size_t i = text.size();
    while (i > 0 && text[i - 1] >= U'0' && text[i - 1] <= U'9')
        --i;
    if (i == text.size() || i == 0 || text[i - 1] != U'#') return false;
    start = i - 1;
    return true;
}

}  // namespace

std::string_view RoleWord(ControlRole role) {
    const int i = static_cast<int>(role);
    return i >= 0 && i < static_cast<int>(kRoleWords.size()) ? kRoleWords[i] : kRoleWords[0];
}

bool RoleOfWord(std::u32string_view word, ControlRole& role) {
    for (std::size_t i = 0; i < kRoleWords.size(); ++i) {
        const std::string_view w = kRoleWords[i];
        if (w.size() != word.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < w.size() && same; ++k) {
            same = Upper(word[k]) == Upper(static_cast<unsigned char>(w[k]));
        }
        if (same) {
            role = static_cast<ControlRole>(i);
            return true;
        }
    }
    return false;
}

bool ParseControlName(std::u32string_view text, ControlName& out) {
    out = ControlName();
    std::size_t hash = 0;
    if (EndsInIndex(text, hash)) {
        long index = 0;
        for (std::size_t i = hash + 1; i < text.size() && index <= kMaxIndex; ++i) {
            index = index * 10 + static_cast<long>(text[i] - U'0');
        }
        if (index < 1 || index > kMaxIndex) return false;
        out.index = static_cast<int>(index);
        text = text.substr(0, hash);
    }
    const std::size_t colon = text.find(U':');
    if (colon != std::u32string_view::npos && RoleOfWord(text.substr(0, colon), out.role)) {
        out.anyRole = false;
        text = text.substr(colon + 1);
    }
    out.name = std::u32string(text);
    return true;
}

bool NamesMatch(std::u32string_view name, std::u32string_view wanted) {
    if (name.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (Upper(name[i]) != Upper(wanted[i])) return false;
    }
    return true;
}

int FindControl(const std::vector<platform::ControlNode>& controls, const ControlName& wanted) {
    int left = wanted.index;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const platform::ControlNode& c = controls[i];
        if (!wanted.anyRole && c.role != wanted.role) continue;
        // A role alone matches every control of the role.
        if (!(wanted.name.empty() && !wanted.anyRole) &&
            !NamesMatch(engine::DecodeExternal(c.name), wanted.name)) {
            continue;
        }
        if (--left == 0) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::u32string> ControlReferences(const std::vector<platform::ControlNode>& controls) {
    std::vector<std::u32string> refs;
    refs.reserve(controls.size());
    // How many of each role and upper-cased name came before. A control without a name is
    // written as its role alone, which counts every control of the role.
    std::map<std::pair<ControlRole, std::u32string>, int> seen;
    std::map<ControlRole, int> ofRole;
    for (const platform::ControlNode& c : controls) {
        const std::u32string name = engine::DecodeExternal(c.name);
        std::u32string key = name;
        for (char32_t& ch : key)
            ch = Upper(ch);
        const int inRole = ++ofRole[c.role];
        const int k = name.empty() ? inRole : ++seen[{c.role, key}];
        const std::string_view word = RoleWord(c.role);
        std::u32string ref(word.begin(), word.end());
        ref += U':';
        ref += name;
        std::size_t hash = 0;
        if (k > 1 || EndsInIndex(name, hash)) {
            ref += U'#';
            for (char c32 : std::to_string(k))
                ref += static_cast<char32_t>(c32);
        }
        refs.push_back(std::move(ref));
    }
    return refs;
}

}  // namespace brenvik::desktop
