// Controls inside other programs' windows, as the desktop's accessibility tree shows them: their
// kinds and names, and what can be done to them without synthetic input (pressing, setting and
// reading text). Every call is bounded: a program that does not answer makes it fail, it does
// not hang.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::platform {

// The kind of a control. ORDER CONTROL ROLES: desktop/controls/control_roles.cpp names each for
// scripts.
enum class ControlRole : int {
    kOther,  // any kind not listed here
    kButton,
    kToggleButton,
    kCheckBox,
    kRadioButton,
    kMenuBar,
    kMenu,
    kMenuItem,
    kCheckMenuItem,
    kRadioMenuItem,
    kTabList,
    kTab,
    kEdit,  // a field whose text can be typed: one line, several, or a password
    kLabel,
    kStatusBar,
    kList,
    kListItem,
    kComboBox,
    kTree,
    kTreeItem,
    kTable,
    kCell,
    kToolBar,
    kScrollBar,
    kSlider,
    kSpinButton,
    kProgressBar,
    kPanel,  // panels, fillers and other containers without a meaning of their own
    kImage,
    kLink,
    kDialog,
    kFrame,
    kCount,  // the number of kinds, not a kind
};

// One control of a window's tree.
struct ControlNode {
    ControlRole role = ControlRole::kOther;
    std::string name;  // UTF-8, as the program names it
    int depth = 0;     // 1 for the frame's children, 2 for theirs, ...
};

// One window's tree as it stood when it was read, and the operations on its controls. The
// operations share the time that is left of the call that read the tree.
class ControlTree {
  public:
    virtual ~ControlTree() = default;

    // The controls below the window's frame in tree order: each before its children, children
    // in their order.
    virtual const std::vector<ControlNode>& controls() const = 0;

    // Does what pressing control i does: its press, click, toggle or activate action, or for a
    // tab choosing it in its list of tabs. False when the control has no such action, refused
    // it, or the program did not answer in time.
    virtual bool press(std::size_t i) = 0;
    // Replaces the text of an editable control i by utf8; false as for press.
    virtual bool setText(std::size_t i, std::string_view utf8) = 0;
    // The text control i shows (its text where it has one, else its name); false as for press.
    virtual bool text(std::size_t i, std::string& utf8) = 0;
    // Whether control i is checked (pressed, for toggle buttons); false as for press.
    virtual bool checked(std::size_t i, bool& on) = 0;
};

// Which window's tree to read, and how much of it.
struct WindowQuery {
    // The program that owns the window, 0 when not known.
    std::uint32_t pid = 0;
    // Whether a top-level window's UTF-8 name is the window's.
    std::function<bool(std::string_view name)> frame;
    // When set, only the controls whose UTF-8 names it accepts have their role read; the others
    // are listed with ControlRole::kOther. A search by name needs no more, and is quicker.
    std::function<bool(std::string_view name)> rolesOf;
    // How long the reading and every later operation on the tree may take in all.
    int timeoutMs = 0;
};

class Accessibility {
  public:
    virtual ~Accessibility() = default;

    // The tree of the first top-level window (frame, dialog) that query.frame accepts, among the
    // windows of the program with process id query.pid when one of the programs is that
    // process, else among all programs' windows. Null when there is none, when accessibility is
    // not available, or when the programs did not answer within query.timeoutMs; the tree's
    // operations then have the rest of that time.
    virtual std::unique_ptr<ControlTree> openWindow(const WindowQuery& query) = 0;
};

}  // namespace brenvik::platform
