// Every call into libatspi is armed with what is left of the operation's time (atspi_set_timeout
// bounds each D-Bus call libatspi makes), so a program that does not answer costs at most that
// time and then fails the operation.
#include "platform/atspi/atspi_accessibility.h"

#include <atspi/atspi.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/atspi/accessibility_switch.h"

namespace brenvik::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The end of an operation's time; arms libatspi's per-call time-out with what is left.
class Deadline {
  public:
    explicit Deadline(int timeoutMs) : end_(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}

    // False once the time is up; else every call libatspi makes from now waits at most the rest.
    bool arm() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        if (left <= 0) return false;
        const int ms = static_cast<int>(left);
        atspi_set_timeout(ms, ms);
        return true;
    }

  private:
    Clock::time_point end_;
};

// Takes a GError, telling whether there was one.
bool Failed(GError*& error) {
    if (error == nullptr) return false;
    g_clear_error(&error);
    return true;
}

ControlRole RoleOf(AtspiRole role) {
    switch (role) {
        case ATSPI_ROLE_PUSH_BUTTON:
        case ATSPI_ROLE_PUSH_BUTTON_MENU:
            return ControlRole::kButton;
        case ATSPI_ROLE_TOGGLE_BUTTON:
            return ControlRole::kToggleButton;
        case ATSPI_ROLE_CHECK_BOX:
            return ControlRole::kCheckBox;
        case ATSPI_ROLE_RADIO_BUTTON:
            return ControlRole::kRadioButton;
        case ATSPI_ROLE_MENU_BAR:
            return ControlRole::kMenuBar;
        case ATSPI_ROLE_MENU:
        case ATSPI_ROLE_POPUP_MENU:
            return ControlRole::kMenu;
        case ATSPI_ROLE_MENU_ITEM:
        case ATSPI_ROLE_TEAROFF_MENU_ITEM:
            return ControlRole::kMenuItem;
        case ATSPI_ROLE_CHECK_MENU_ITEM:
            return ControlRole::kCheckMenuItem;
        case ATSPI_ROLE_RADIO_MENU_ITEM:
            return ControlRole::kRadioMenuItem;
        case ATSPI_ROLE_PAGE_TAB_LIST:
            return ControlRole::kTabList;
        case ATSPI_ROLE_PAGE_TAB:
            return ControlRole::kTab;
        case ATSPI_ROLE_TEXT:
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_PASSWORD_TEXT:
        case ATSPI_ROLE_EDITBAR:
        case ATSPI_ROLE_TERMINAL:
            return ControlRole::kEdit;
        case ATSPI_ROLE_LABEL:
        case ATSPI_ROLE_STATIC:
        case ATSPI_ROLE_CAPTION:
        case ATSPI_ROLE_ACCELERATOR_LABEL:
            return ControlRole::kLabel;
        case ATSPI_ROLE_STATUS_BAR:
            return ControlRole::kStatusBar;
        case ATSPI_ROLE_LIST:
        case ATSPI_ROLE_LIST_BOX:
            return ControlRole::kList;
        case ATSPI_ROLE_LIST_ITEM:
            return ControlRole::kListItem;
        case ATSPI_ROLE_COMBO_BOX:
            return ControlRole::kComboBox;
        case ATSPI_ROLE_TREE:
        case ATSPI_ROLE_TREE_TABLE:
            return ControlRole::kTree;
        case ATSPI_ROLE_TREE_ITEM:
            return ControlRole::kTreeItem;
        case ATSPI_ROLE_TABLE:
            return ControlRole::kTable;
        case ATSPI_ROLE_TABLE_CELL:
            return ControlRole::kCell;
        case ATSPI_ROLE_TOOL_BAR:
            return ControlRole::kToolBar;
        case ATSPI_ROLE_SCROLL_BAR:
            return ControlRole::kScrollBar;
        case ATSPI_ROLE_SLIDER:
            return ControlRole::kSlider;
        case ATSPI_ROLE_SPIN_BUTTON:
            return ControlRole::kSpinButton;
        case ATSPI_ROLE_PROGRESS_BAR:
        case ATSPI_ROLE_LEVEL_BAR:
            return ControlRole::kProgressBar;
        case ATSPI_ROLE_PANEL:
        case ATSPI_ROLE_FILLER:
        case ATSPI_ROLE_SCROLL_PANE:
        case ATSPI_ROLE_VIEWPORT:
        case ATSPI_ROLE_SPLIT_PANE:
        case ATSPI_ROLE_ROOT_PANE:
        case ATSPI_ROLE_LAYERED_PANE:
        case ATSPI_ROLE_GLASS_PANE:
        case ATSPI_ROLE_OPTION_PANE:
        case ATSPI_ROLE_GROUPING:
        case ATSPI_ROLE_SECTION:
        case ATSPI_ROLE_FORM:
            return ControlRole::kPanel;
        case ATSPI_ROLE_IMAGE:
        case ATSPI_ROLE_ICON:
            return ControlRole::kImage;
        case ATSPI_ROLE_LINK:
            return ControlRole::kLink;
        case ATSPI_ROLE_DIALOG:
        case ATSPI_ROLE_ALERT:
        case ATSPI_ROLE_FILE_CHOOSER:
        case ATSPI_ROLE_COLOR_CHOOSER:
        case ATSPI_ROLE_FONT_CHOOSER:
            return ControlRole::kDialog;
        case ATSPI_ROLE_FRAME:
        case ATSPI_ROLE_WINDOW:
        case ATSPI_ROLE_INTERNAL_FRAME:
            return ControlRole::kFrame;
        default:
            return ControlRole::kOther;
    }
}

// A reference to an object of the tree, released with it.
class Ref {
  public:
    Ref() = default;
    explicit Ref(AtspiAccessible* a) : a_(a) {}
    Ref(Ref&& o) noexcept : a_(std::exchange(o.a_, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept {
        std::swap(a_, o.a_);
        return *this;
    }
    ~Ref() {
        if (a_ != nullptr) g_object_unref(a_);
    }
    AtspiAccessible* get() const { return a_; }
    explicit operator bool() const { return a_ != nullptr; }

  private:
    AtspiAccessible* a_ = nullptr;
};

// The name of a, or false when it did not answer.
bool NameOf(AtspiAccessible* a, std::string& name) {
    GError* error = nullptr;
    gchar* text = atspi_accessible_get_name(a, &error);
    if (Failed(error)) {
        g_free(text);
        return false;
    }
    name = text != nullptr ? text : "";
    g_free(text);
    return true;
}

class AtspiControlTree final : public ControlTree {
  public:
    explicit AtspiControlTree(Deadline deadline) : deadline_(deadline) {}

    // Reads the frame's controls in tree order; false when the program did not answer in time.
    bool read(AtspiAccessible* frame) {
        // Names and children are read afresh, not from what libatspi kept of an earlier call.
        atspi_accessible_clear_cache(frame);
        struct Pending {
            Ref node;
            int depth;
        };
        std::vector<Pending> stack;
        if (!pushChildren(frame, 1, stack)) return false;
        while (!stack.empty()) {
            Pending p = std::move(stack.back());
            stack.pop_back();
            GError* error = nullptr;
            if (!deadline_.arm()) return false;
            const AtspiRole role = atspi_accessible_get_role(p.node.get(), &error);
            if (Failed(error)) return false;
            ControlNode node;
            node.role = RoleOf(role);
            node.depth = p.depth;
            if (!deadline_.arm() || !NameOf(p.node.get(), node.name)) return false;
            if (!pushChildren(p.node.get(), p.depth + 1, stack)) return false;
            controls_.push_back(std::move(node));
            objects_.push_back(std::move(p.node));
        }
        return true;
    }

    const std::vector<ControlNode>& controls() const override { return controls_; }

    bool press(std::size_t i) override {
        if (i >= objects_.size() || !deadline_.arm()) return false;
        AtspiAccessible* a = objects_[i].get();
        if (AtspiAction* action = atspi_accessible_get_action_iface(a)) {
            const bool done = PressAction(action);
            g_object_unref(action);
            if (done) return true;
        }
        return controls_[i].role == ControlRole::kTab && selectInParent(a);
    }

    bool setText(std::size_t i, std::string_view utf8) override {
        if (i >= objects_.size() || !deadline_.arm()) return false;
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(objects_[i].get());
        if (editable == nullptr) return false;
        GError* error = nullptr;
        const std::string text(utf8);
        const gboolean done = deadline_.arm() &&
                              atspi_editable_text_set_text_contents(editable, text.c_str(), &error);
        g_object_unref(editable);
        return !Failed(error) && done != FALSE;
    }

    bool text(std::size_t i, std::string& utf8) override {
        if (i >= objects_.size() || !deadline_.arm()) return false;
        AtspiAccessible* a = objects_[i].get();
        AtspiText* text = atspi_accessible_get_text_iface(a);
        if (text == nullptr) return NameOf(a, utf8);
        GError* error = nullptr;
        gchar* all = deadline_.arm() ? atspi_text_get_text(text, 0, -1, &error) : nullptr;
        g_object_unref(text);
        const bool done = !Failed(error) && all != nullptr;
        if (done) utf8 = all;
        g_free(all);
        return done;
    }

    bool checked(std::size_t i, bool& on) override {
        if (i >= objects_.size() || !deadline_.arm()) return false;
        AtspiAccessible* a = objects_[i].get();
        atspi_accessible_clear_cache(a);
        // libatspi answers an empty set when the program does not answer, so the program is
        // asked for something else it must answer first.
        GError* error = nullptr;
        atspi_accessible_get_role(a, &error);
        if (Failed(error) || !deadline_.arm()) return false;
        AtspiStateSet* states = atspi_accessible_get_state_set(a);
        if (states == nullptr) return false;
        on = atspi_state_set_contains(states, ATSPI_STATE_CHECKED) != FALSE ||
             atspi_state_set_contains(states, ATSPI_STATE_PRESSED) != FALSE;
        g_object_unref(states);
        return true;
    }

  private:
    // Puts a's children on the stack so that the first comes off first.
    template <class Stack>
    bool pushChildren(AtspiAccessible* a, int depth, Stack& stack) {
        GError* error = nullptr;
        if (!deadline_.arm()) return false;
        const gint n = atspi_accessible_get_child_count(a, &error);
        if (Failed(error) || n < 0) return false;
        for (gint c = n - 1; c >= 0; --c) {
            if (!deadline_.arm()) return false;
            AtspiAccessible* child = atspi_accessible_get_child_at_index(a, c, &error);
            if (Failed(error)) {
                if (child != nullptr) g_object_unref(child);
                return false;
            }
            if (child != nullptr) stack.push_back({Ref(child), depth});
        }
        return true;
    }

    // Does the action that presses: the first named press, click, activate, toggle or jump,
    // else the only action there is.
    bool PressAction(AtspiAction* action) {
        GError* error = nullptr;
        const gint n = atspi_action_get_n_actions(action, &error);
        if (Failed(error) || n <= 0) return false;
        gint chosen = -1;
        for (gint k = 0; k < n && chosen < 0; ++k) {
            if (!deadline_.arm()) return false;
            gchar* name = atspi_action_get_action_name(action, k, &error);
            if (Failed(error)) {
                g_free(name);
                return false;
            }
            const gchar* lower = name != nullptr ? name : "";
            for (const char* word : {"press", "click", "activate", "toggle", "jump"}) {
                if (g_ascii_strcasecmp(lower, word) == 0) chosen = k;
            }
            g_free(name);
        }
        if (chosen < 0 && n == 1) chosen = 0;
        if (chosen < 0 || !deadline_.arm()) return false;
        const gboolean done = atspi_action_do_action(action, chosen, &error);
        return !Failed(error) && done != FALSE;
    }

    // Chooses a in its parent's selection (a tab in its list of tabs).
    bool selectInParent(AtspiAccessible* a) {
        GError* error = nullptr;
        if (!deadline_.arm()) return false;
        Ref parent(atspi_accessible_get_parent(a, &error));
        if (Failed(error) || !parent) return false;
        const gint index = atspi_accessible_get_index_in_parent(a, &error);
        if (Failed(error) || index < 0 || !deadline_.arm()) return false;
        AtspiSelection* selection = atspi_accessible_get_selection_iface(parent.get());
        if (selection == nullptr) return false;
        const gboolean done =
            deadline_.arm() && atspi_selection_select_child(selection, index, &error);
        g_object_unref(selection);
        return !Failed(error) && done != FALSE;
    }

    Deadline deadline_;
    std::vector<ControlNode> controls_;
    std::vector<Ref> objects_;
};

}  // namespace

AtspiAccessibility::~AtspiAccessibility() {
    if (ready_) atspi_exit();
}

bool AtspiAccessibility::ready(int timeoutMs) {
    if (tried_) return ready_;
    tried_ = true;
    switch (TurnAccessibilityOn(timeoutMs)) {
        case SwitchOutcome::kTurnedOn:
            std::fputs(
                "brenvik: accessibility was off: turned it on for this session, so that Qt "
                "programs show their controls (those already running may need a moment)\n",
                stderr);
            break;
        case SwitchOutcome::kWasOn:
            break;
        case SwitchOutcome::kUnavailable:
            std::fputs(
                "brenvik: no accessibility bus on the session bus: controls inside other "
                "programs' windows cannot be found\n",
                stderr);
            return false;
    }
    ready_ = atspi_init() == 0;
    return ready_;
}

std::unique_ptr<ControlTree> AtspiAccessibility::openWindow(
    std::uint32_t pid, const std::function<bool(std::string_view name)>& matches, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    if (!ready(timeoutMs) || !deadline.arm()) return nullptr;
    Ref desktop(atspi_get_desktop(0));
    if (!desktop) return nullptr;
    GError* error = nullptr;
    const gint apps = atspi_accessible_get_child_count(desktop.get(), &error);
    if (Failed(error) || apps <= 0) return nullptr;
    // The programs to look in: the one that is process pid when there is one, else all.
    std::vector<Ref> candidates;
    std::vector<Ref> all;
    for (gint i = 0; i < apps; ++i) {
        if (!deadline.arm()) return nullptr;
        Ref app(atspi_accessible_get_child_at_index(desktop.get(), i, &error));
        if (Failed(error) || !app) continue;
        if (pid != 0) {
            const guint owner = atspi_accessible_get_process_id(app.get(), &error);
            if (!Failed(error) && owner == pid) {
                candidates.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(app.get())));
            }
        }
        all.push_back(std::move(app));
    }
    if (candidates.empty()) candidates = std::move(all);
    for (const Ref& app : candidates) {
        if (!deadline.arm()) return nullptr;
        atspi_accessible_clear_cache(app.get());
        // A program that fails to answer is passed over; one that does not answer in time has
        // used the time up, which the next arm tells.
        const gint frames = atspi_accessible_get_child_count(app.get(), &error);
        if (Failed(error)) continue;
        for (gint f = 0; f < frames; ++f) {
            if (!deadline.arm()) return nullptr;
            Ref frame(atspi_accessible_get_child_at_index(app.get(), f, &error));
            if (Failed(error) || !frame) break;
            std::string name;
            if (!deadline.arm()) return nullptr;
            if (!NameOf(frame.get(), name)) break;
            if (!matches(name)) continue;
            auto tree = std::make_unique<AtspiControlTree>(deadline);
            if (!tree->read(frame.get())) return nullptr;
            return tree;
        }
    }
    return nullptr;
}

}  // namespace brenvik::platform
