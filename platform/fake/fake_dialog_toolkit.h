// Script dialogs for tests: windows and controls kept as plain records that a test reads back
// as text and drives as a user would (clicks, typing, selecting, drops, closing).
#pragma once

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_toolkit.h"

namespace brenvik::platform {

// Keeps windows and controls as shared records, which the handles given to the program write to
// and a test reads. createWindow files a record and wraps it in a handle; addControl on that
// handle does the same for a control. Changes go straight into the record, so a test sees them at
// once, and Describe turns a record into one line to compare. Destroying a handle only marks its
// record as not alive, so a closed window can still be examined. The toolkit must outlive its
// handles.
class FakeDialogToolkit final : public DialogToolkit {
  public:
    struct Control {
        int index = 0;
        ControlSpec spec;
        std::vector<std::string> items;
        // -1 when nothing is selected. The control handle only lowers this in erase or resets it
        // in clear; a test that plays a selection writes it here.
        int selected = -1;
        std::string picture;  // the file of the picture shown
        bool focused = false;
        bool alive = true;
    };

    struct Window {
        // Not owned: the object given to createWindow must live as long as a test sends events
        // through this pointer.
        DialogWindowEvents* events = nullptr;
        std::string caption;
        int top = 0, left = 0, clientWidth = 0, clientHeight = 0;
        bool centred = false;
        DialogBorder border = DialogBorder::kSingle;
        DialogColour colour = DialogColour::kButtonFace;
        bool onTop = false;
        bool acceptDrops = false;
        std::string icon;
        std::vector<std::string> popup;
        bool shown = false;
        bool alive = true;
        std::uint64_t id = 0;  // the window system's name for it, 0x10000 and on
        std::vector<std::shared_ptr<Control>> controls;
    };

    // Whether the file at path is a picture the toolkit reads (icons too).
    std::function<bool(const std::string&)> readable;
    bool available = true;  // false: no window can be made, as without a display
    int caption = 20;
    int ppi = 96;
    std::vector<std::shared_ptr<Window>> windows;  // every window made, the newest last

    std::unique_ptr<DialogWindow> createWindow(DialogWindowEvents& events) override;
    int captionHeight() override { return caption; }
    int pixelsPerInch() override { return ppi; }

    // The window that is open now, or null.
    Window* open() {
        return !windows.empty() && windows.back()->alive ? windows.back().get() : nullptr;
    }

    // A control's state as one line: "KIND NAME top,left,width,height flags 'text'".
    static std::string Describe(const Control& c);
    // The window's: "'caption' top,left clientWidthxclientHeight flags".
    static std::string Describe(const Window& w);
};

namespace fake_dialog_detail {

inline bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // toupper is defined for unsigned char values; a plain char may be negative for bytes
        // above 127, hence the casts.
        return std::toupper(static_cast<unsigned char>(x)) <
               std::toupper(static_cast<unsigned char>(y));
    });
}

// The handle for one control. It also holds the window's record, so that focus can reach the
// sibling controls even after the window handle is gone.
class Control final : public DialogControl {
  public:
    Control(std::shared_ptr<FakeDialogToolkit::Control> c,
            std::shared_ptr<FakeDialogToolkit::Window> w, FakeDialogToolkit& toolkit)
        : c_(std::move(c)), w_(std::move(w)), toolkit_(toolkit) {}
    ~Control() override { c_->alive = false; }

    void move(int top, int left) override {
        c_->spec.rect.top = top;
        c_->spec.rect.left = left;
    }
    ControlRect rect() const override { return c_->spec.rect; }
    void setText(const std::string& text) override { c_->spec.text = text; }
    std::string text() const override { return c_->spec.text; }
    void setCheckState(int state) override { c_->spec.checkState = state; }
    int checkState() const override { return c_->spec.checkState; }
    void focus() override {
        // Clearing the whole window first leaves at most one focused control in it.
        for (auto& other : w_->controls)
            other->focused = false;
        c_->focused = true;
    }
    int count() const override { return static_cast<int>(c_->items.size()); }
    std::string item(int index) const override {
        return index >= 0 && index < count() ? c_->items[index] : std::string();
    }
    bool put(int index, const std::string& text) override {
        if (index < 0 || index >= count()) return false;
        c_->items[index] = text;
        return true;
    }
    bool add(const std::string& text) override {
        auto& items = c_->items;
        if (c_->spec.sorted) {
            // upper_bound puts an equal entry after those already there: adding "b" to A, B, c
            // gives A, B, b, c. The search needs the list to be in this order already.
            items.insert(std::upper_bound(items.begin(), items.end(), text, LessNoCase), text);
        } else {
            items.push_back(text);
        }
        return true;
    }
    bool erase(int index) override {
        if (index < 0 || index >= count()) return false;
        c_->items.erase(c_->items.begin() + index);
        // The selection follows its item: with item 3 selected, erasing 1 makes it 2, erasing 3
        // makes it -1 and erasing 5 leaves it alone.
        if (c_->selected == index) {
            c_->selected = -1;
        } else if (c_->selected > index) {
            --c_->selected;
        }
        return true;
    }
    void clear() override {
        c_->items.clear();
        c_->selected = -1;
    }
    int selected() const override { return c_->selected; }
    bool loadPicture(const std::string& path) override {
        // With no readable function set every path is refused, and a refusal leaves the former
        // picture in place.
        if (!toolkit_.readable || !toolkit_.readable(path)) return false;
        c_->picture = path;
        return true;
    }
    bool loadIcon(const std::string& ico) override {
        // The length 4 is given because the literal begins with a zero byte; without it the string
        // would be empty. Data shorter than four bytes compares unequal and is refused.
        if (ico.compare(0, 4, std::string("\0\0\1\0", 4)) != 0) return false;
        c_->picture = "icon of " + std::to_string(ico.size()) + " bytes";
        return true;
    }

  private:
    std::shared_ptr<FakeDialogToolkit::Control> c_;
    std::shared_ptr<FakeDialogToolkit::Window> w_;
    FakeDialogToolkit& toolkit_;
};

class Window final : public DialogWindow {
  public:
    Window(std::shared_ptr<FakeDialogToolkit::Window> w, FakeDialogToolkit& toolkit)
        : w_(std::move(w)), toolkit_(toolkit) {}
    ~Window() override { w_->alive = false; }

    void setCaption(const std::string& caption) override { w_->caption = caption; }
    // Takes the outer size and stores the client size: height 200 under a caption of 20 gives 180,
    // or 200 with kNone. The border is read now, so set it first; a later setBorder does not
    // recompute the client height.
    void setPlacement(int top, int left, int width, int height, bool centred) override {
        // The fake's frame is a caption bar of the toolkit's caption height, no border.
        const int caption = w_->border == DialogBorder::kNone ? 0 : toolkit_.caption;
        w_->top = top;
        w_->left = left;
        w_->clientWidth = std::max(width, 0);
        // A height of 15 under a caption of 20 is stored as 0, not -5, and frame() then reports
        // 20.
        w_->clientHeight = std::max(height - caption, 0);
        w_->centred = centred;
    }
    void setBorder(DialogBorder border) override { w_->border = border; }
    void setColour(DialogColour colour) override { w_->colour = colour; }
    void setOnTop(bool onTop) override { w_->onTop = onTop; }
    void setAcceptDrops(bool accept) override { w_->acceptDrops = accept; }
    bool setIcon(const std::string& path) override {
        if (!toolkit_.readable || !toolkit_.readable(path)) return false;
        w_->icon = path;
        return true;
    }
    void setPopup(const std::vector<std::string>& captions) override { w_->popup = captions; }
    std::unique_ptr<DialogControl> addControl(int index, const ControlSpec& spec) override {
        auto c = std::make_shared<FakeDialogToolkit::Control>();
        c->index = index;
        c->spec = spec;
        w_->controls.push_back(c);
        return std::make_unique<Control>(c, w_, toolkit_);
    }
    void show() override { w_->shown = true; }
    int clientWidth() const override { return w_->clientWidth; }
    int clientHeight() const override { return w_->clientHeight; }
    // 0 until show() has run, though the record has its id from the start.
    std::uint64_t windowId() const override { return w_->shown ? w_->id : 0; }
    ControlRect frame() const override {
        const int caption = w_->border == DialogBorder::kNone ? 0 : toolkit_.caption;
        return {w_->top, w_->left, w_->clientWidth, w_->clientHeight + caption};
    }

  private:
    std::shared_ptr<FakeDialogToolkit::Window> w_;
    FakeDialogToolkit& toolkit_;
};

}  // namespace fake_dialog_detail

// Defined down here because it needs the complete handle class. When available is false no record
// is filed and no id is used up.
inline std::unique_ptr<DialogWindow> FakeDialogToolkit::createWindow(DialogWindowEvents& events) {
    if (!available) return nullptr;
    // Inside this member Window means the nested record; the handle of the same name needs its
    // namespace.
    auto w = std::make_shared<Window>();
    w->events = &events;
    // Counted before the push, so the first window gets 0x10000 and the second 0x10001.
    w->id = 0x10000 + windows.size();
    windows.push_back(w);
    return std::make_unique<fake_dialog_detail::Window>(w, *this);
}

// A focused default button may read "button ok 10,20,75,25 default focus 'OK'". Flags appear in
// the order of the lines below, so changing that order breaks expected strings in tests.
inline std::string FakeDialogToolkit::Describe(const Control& c) {
    // Indexed by the value of the kind, so the order must be that of DialogControlKind. A new kind
    // needs an entry here, or the lookup runs past the end.
    static const char* const kKinds[] = {"text", "status", "picture", "button",
                                         "edit", "check",  "list"};
    const ControlSpec& s = c.spec;
    std::string d = kKinds[static_cast<int>(s.kind)];
    if (!s.name.empty()) d += " " + s.name;
    d += " " + std::to_string(s.rect.top) + "," + std::to_string(s.rect.left) + "," +
         std::to_string(s.rect.width) + "," + std::to_string(s.rect.height);
    if (s.autoSize) d += " auto";
    if (s.whiteText) d += " white";
    if (s.buttonFace) d += " face";
    if (s.kind == DialogControlKind::kCheck) d += " state=" + std::to_string(s.checkState);
    if (s.sorted) d += " sorted";
    if (s.stretch) d += " stretch";
    if (s.reportsClicks) d += " clicks";
    if (s.isDefault) d += " default";
    if (c.focused) d += " focus";
    if (!c.picture.empty()) d += " picture=" + c.picture;
    // Two items with the second selected give " items=a|b sel=1"; an empty list still prints "
    // items=".
    if (s.kind == DialogControlKind::kList) {
        d += " items=";
        for (std::size_t i = 0; i < c.items.size(); ++i)
            d += (i ? "|" : "") + c.items[i];
        if (c.selected >= 0) d += " sel=" + std::to_string(c.selected);
    }
    d += " '" + s.text + "'";
    return d;
}

inline std::string FakeDialogToolkit::Describe(const Window& w) {
    std::string d = "'" + w.caption + "'";
    // A centred window shows the word in place of its position, as in "'Hi' centred 300x180
    // ontop", although top and left are still stored.
    d += w.centred ? " centred" : " " + std::to_string(w.top) + "," + std::to_string(w.left);
    d += " " + std::to_string(w.clientWidth) + "x" + std::to_string(w.clientHeight);
    if (w.border == DialogBorder::kNone) d += " notitle";
    if (w.border == DialogBorder::kSizeable) d += " sizeable";
    if (w.colour == DialogColour::kBlack) d += " black";
    if (w.colour == DialogColour::kWindow) d += " window-colour";
    if (w.onTop) d += " ontop";
    if (w.acceptDrops) d += " drops";
    if (!w.icon.empty()) d += " icon=" + w.icon;
    if (!w.popup.empty()) {
        d += " popup=";
        for (std::size_t i = 0; i < w.popup.size(); ++i)
            d += (i ? "|" : "") + w.popup[i];
    }
    // A window destroyed after show() ends in "closed", one destroyed before it in "hidden
    // closed".
    if (!w.shown) d += " hidden";
    if (!w.alive) d += " closed";
    return d;
}

}  // namespace brenvik::platform
