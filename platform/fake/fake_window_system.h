// A desktop for tests: a list of windows, front-most first, that records what is done to them,
// and a keyboard layout that records the keys sent as a readable log.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "platform/window_system.h"

namespace brenvik::platform {

class FakeWindowSystem final : public WindowSystem {
  public:
    struct Window {
        WindowId id = 0;
        std::string title;
        WindowRect rect;
        bool iconic = false;
        bool hidden = false;
        bool maximized = false;
        bool topmost = false;
        bool takesInput = true;    // awaitInput: shown and given the focus within its bound
        bool controllable = true;  // false: found, but the desktop gives no control over it
    };

    std::vector<Window> windows;  // front-most first
    // What was done, one entry per call: "raise 3", "show 3 hide", "topmost 3", "close 3",
    // "move 3 10,20 300x200", "first window of 1234 maximized".
    std::vector<std::string> ops;
    // The keys sent: "Shift+" and "Shift-" for a named key, "a+" and "a-" for the key of a
    // character ("Space", "Tab" for those two), "spare:ß+" for a spare key, separated by blanks;
    // "[" and "]" for beginKeys and endKeys, "|" for every flushKeys.
    std::string keys;
    bool keyboard = true;  // false: a keyboard without any key

    FakeWindowSystem() {
        // A small US-like layout: letters, digits and a few signs, capitals and the signs of the
        // digit row on the Shift level, and "@" and "€" on the AltGr level as on a German one.
        for (char32_t c = U'a'; c <= U'z'; ++c) {
            layout[c] = {c, false, false};
            layout[c - 32] = {c, true, false};
        }
        for (char32_t c = U'0'; c <= U'9'; ++c)
            layout[c] = {c, false, false};
        const std::u32string shifted = U")!\"#$%^&*(";
        for (int i = 0; i < 10; ++i)
            layout[shifted[i]] = {U'0' + static_cast<char32_t>(i), true};
        for (char32_t c : std::u32string(U" ,.-\t\r"))
            layout[c] = {c, false, false};
        layout[U'@'] = {U'q', false, true};
        layout[U'€'] = {U'e', false, true};
    }

    Window& add(WindowId id, std::string title, WindowRect rect = {100, 50, 400, 300}) {
        Window w;
        w.id = id;
        w.title = std::move(title);
        w.rect = rect;
        windows.push_back(w);
        return windows.back();
    }
    Window* find(WindowId id) {
        for (Window& w : windows) {
            if (w.id == id) return &w;
        }
        return nullptr;
    }

    WindowId findWindow(const std::function<bool(std::string_view title)>& matches) override {
        for (const Window& w : windows) {
            if (matches(w.title)) return w.id;
        }
        return 0;
    }
    bool controllable(WindowId id) override {
        const Window* w = find(id);
        return w != nullptr && w->controllable;
    }
    bool isIconic(WindowId id) override {
        const Window* w = find(id);
        return w != nullptr && w->iconic;
    }
    void raise(WindowId id) override {
        ops.push_back("raise " + std::to_string(id));
        if (Window* w = find(id)) w->hidden = false;
    }
    void show(WindowId id, ShowMode how) override {
        ops.push_back("show " + std::to_string(id) + " " + Name(how));
        Window* w = find(id);
        if (w == nullptr) return;
        w->hidden = how == ShowMode::kHide;
        if (how == ShowMode::kShowMinimized) w->iconic = true;
        if (how == ShowMode::kShowNormal || how == ShowMode::kRestore ||
            how == ShowMode::kShowMaximized) {
            w->iconic = false;
        }
        if (how == ShowMode::kShowMaximized) w->maximized = true;
        if (how == ShowMode::kShowNormal) w->maximized = false;
    }
    void setTopmost(WindowId id) override {
        ops.push_back("topmost " + std::to_string(id));
        if (Window* w = find(id)) w->topmost = true;
    }
    void close(WindowId id) override {
        ops.push_back("close " + std::to_string(id));
        std::erase_if(windows, [id](const Window& w) { return w.id == id; });
    }
    bool frameRect(WindowId id, WindowRect& r) override {
        const Window* w = find(id);
        if (w == nullptr) return false;
        r = w->rect;
        return true;
    }
    void moveResize(WindowId id, const WindowRect& r) override {
        ops.push_back("move " + std::to_string(id) + " " + std::to_string(r.left) + "," +
                      std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
                      std::to_string(r.height));
        if (Window* w = find(id)) w->rect = r;
    }
    // The process of each window, where a test gives one.
    std::map<WindowId, std::uint32_t> owners;
    std::uint32_t processOf(WindowId id) override {
        const auto it = owners.find(id);
        return it != owners.end() ? it->second : 0;
    }
    void showFirstWindowOf(std::uint32_t pid, ShowMode how) override {
        ops.push_back("first window of " + std::to_string(pid) + " " + Name(how));
    }

    bool awaitInput(WindowId id) override {
        ops.push_back("await input " + std::to_string(id));
        const Window* w = find(id);
        return w != nullptr && w->takesInput;
    }
    void ownWindowShown(WindowId id, std::string_view title, const WindowRect& r) override {
        ops.push_back("own window " + std::to_string(id) + " shown");
        Window* w = find(id);
        if (w == nullptr) w = &add(id, std::string(title), r);
        w->title = std::string(title);
        w->rect = r;
        w->hidden = false;
    }
    void ownWindowHidden(WindowId id, std::string_view title, const WindowRect& r) override {
        ops.push_back("own window " + std::to_string(id) + " hidden");
        Window* w = find(id);
        if (w == nullptr) w = &add(id, std::string(title), r);
        w->title = std::string(title);
        w->rect = r;
        w->hidden = true;
    }
    void ownWindowClosed(WindowId id) override {
        ops.push_back("own window " + std::to_string(id) + " closed");
        std::erase_if(windows, [id](const Window& w) { return w.id == id; });
    }

    void beginKeys(std::u32string_view chars) override {
        Append("[");
        spares.clear();
        for (char32_t c : chars) {
            if (!layout.contains(c) && spareKeys > 0 && !spares.contains(c)) {
                spares.insert(c);
            }
        }
        if (static_cast<int>(spares.size()) > spareKeys) spares.clear();
    }
    bool charKey(char32_t c, KeyStroke& out) override {
        if (!keyboard) return false;
        if (auto it = layout.find(c); it != layout.end()) {
            out = it->second;
            return true;
        }
        if (spares.contains(c)) {
            out = {kSpareBase + c, false, false};
            return true;
        }
        return false;
    }
    bool namedKey(Key k, std::uint32_t& code) override {
        if (!keyboard) return false;
        code = kNamedBase + static_cast<std::uint32_t>(k);
        return true;
    }
    void sendKey(std::uint32_t code, bool down) override {
        std::string name;
        if (code >= kSpareBase) {
            name = "spare:" + Utf8(code - kSpareBase);
        } else if (code >= kNamedBase) {
            name = KeyName(static_cast<Key>(code - kNamedBase));
        } else if (code == U' ' || code == U'\t') {
            name = code == U' ' ? "Space" : "Tab";
        } else {
            name = Utf8(code);
        }
        Append(name + (down ? "+" : "-"));
    }
    void flushKeys() override { Append("|"); }
    void endKeys() override {
        Append("]");
        spares.clear();
    }

    std::map<char32_t, KeyStroke> layout;
    int spareKeys = 4;  // how many characters without a key beginKeys can ready at once

  private:
    static constexpr std::uint32_t kNamedBase = 0x200000;
    static constexpr std::uint32_t kSpareBase = 0x300000;
    std::set<char32_t> spares;

    void Append(const std::string& s) {
        if (!keys.empty()) keys.push_back(' ');
        keys += s;
    }
    static std::string Name(ShowMode how) {
        switch (how) {
            case ShowMode::kHide:
                return "hide";
            case ShowMode::kShowNormal:
                return "normal";
            case ShowMode::kShowMaximized:
                return "maximized";
            case ShowMode::kShowMinimized:
                return "minimized";
            case ShowMode::kRestore:
                return "restore";
        }
        return "?";
    }
    static std::string KeyName(Key k) {
        const int i = static_cast<int>(k);
        if (k <= Key::kF12) return "F" + std::to_string(i + 1);
        static const char* const names[] = {"Home",  "End",  "Up",   "Down", "Left",
                                            "Right", "PgUp", "PgDn", "Ins",  "Del",
                                            "Shift", "Ctrl", "Alt",  "AltGr"};
        return names[i - static_cast<int>(Key::kHome)];
    }
    static std::string Utf8(std::uint32_t c) {
        std::string s;
        utf8::Append(s, c);
        return s;
    }
};

}  // namespace brenvik::platform
