// Every call into libatspi is armed with what is left of the operation's time (atspi_set_timeout
// bounds each D-Bus call libatspi makes), so a program that does not answer costs at most that
// time and then fails the operation.
#include "platform/atspi/atspi_accessibility.h"

#include <atspi/atspi.h>

#include <cstdio>
#include <utility>

#include "platform/atspi/accessibility_switch.h"
#include "platform/atspi/atspi_roles.h"
#include "platform/atspi/deadline.h"
#include "platform/atspi/tree_reader.h"

namespace brenvik::platform {
namespace {

// Takes a GError, telling whether there was one.
bool Failed(GError*& error) {
    if (error == nullptr) return false;
    g_clear_error(&error);
    return true;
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
    AtspiControlTree(Deadline deadline, Ref frame, DBusConnection* readerBus)
        : deadline_(deadline), frame_(std::move(frame)), readerBus_(readerBus) {}

    // Reads the frame's controls in tree order, the roles of those whose names rolesOf accepts
    // (all when it is empty); false when the program did not answer in time.
    bool read(const std::function<bool(std::string_view)>& rolesOf) {
        // Children are asked for afresh, not taken from what libatspi kept of an earlier call.
        atspi_accessible_clear_cache(frame_.get());
        return ReadTree(readerBus_, frame_.get(), deadline_, rolesOf, controls_, paths_);
    }

    const std::vector<ControlNode>& controls() const override { return controls_; }

    bool press(std::size_t i) override {
        const Ref control = resolve(i);
        AtspiAccessible* a = control.get();
        if (a == nullptr) return false;
        if (AtspiAction* action = atspi_accessible_get_action_iface(a)) {
            const bool done = PressAction(action);
            g_object_unref(action);
            if (done) return true;
        }
        return controls_[i].role == ControlRole::kTab && selectInParent(a);
    }

    bool setText(std::size_t i, std::string_view utf8) override {
        const Ref control = resolve(i);
        if (!control || !deadline_.arm()) return false;
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(control.get());
        if (editable == nullptr) return false;
        GError* error = nullptr;
        const std::string text(utf8);
        const gboolean done = deadline_.arm() &&
                              atspi_editable_text_set_text_contents(editable, text.c_str(), &error);
        g_object_unref(editable);
        return !Failed(error) && done != FALSE;
    }

    bool text(std::size_t i, std::string& utf8) override {
        const Ref control = resolve(i);
        AtspiAccessible* a = control.get();
        if (a == nullptr || !deadline_.arm()) return false;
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
        const Ref control = resolve(i);
        AtspiAccessible* a = control.get();
        if (a == nullptr || !deadline_.arm()) return false;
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
    // Control i, found again from the frame by the indices that led to it.
    Ref resolve(std::size_t i) {
        if (i >= paths_.size()) return Ref();
        Ref at(static_cast<AtspiAccessible*>(g_object_ref(frame_.get())));
        for (const int index : paths_[i]) {
            if (!deadline_.arm()) return Ref();
            GError* error = nullptr;
            Ref child(atspi_accessible_get_child_at_index(at.get(), index, &error));
            if (Failed(error) || !child) return Ref();
            at = std::move(child);
        }
        return at;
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
    Ref frame_;
    DBusConnection* readerBus_;
    std::vector<ControlNode> controls_;
    std::vector<std::vector<int>> paths_;
};

}  // namespace

AtspiAccessibility::~AtspiAccessibility() {
    if (readerBus_ != nullptr) {
        dbus_connection_close(readerBus_);
        dbus_connection_unref(readerBus_);
    }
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
    std::string address;
    if (ready_ && AccessibilityBusAddress(timeoutMs, address)) readerBus_ = OpenReaderBus(address);
    return ready_;
}

std::unique_ptr<ControlTree> AtspiAccessibility::openWindow(const WindowQuery& query) {
    const Deadline deadline(query.timeoutMs);
    const std::uint32_t pid = query.pid;
    if (!ready(query.timeoutMs) || !deadline.arm()) return nullptr;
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
            if (!query.frame || !query.frame(name)) continue;
            auto tree = std::make_unique<AtspiControlTree>(deadline, std::move(frame), readerBus_);
            if (!tree->read(query.rolesOf)) return nullptr;
            return tree;
        }
    }
    return nullptr;
}

}  // namespace brenvik::platform
