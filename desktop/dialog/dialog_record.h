// The script dialog's record: the window, its table of controls, and the switches the element
// grammar sets. One per interpreter; WINDOW CREATEDLG resets it for every new dialog.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/lists/dialog_lists.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "platform/dialog_toolkit.h"

namespace brenvik::desktop {

using engine::Engine;
using engine::Text;

// Kind codes of the control table; 0 marks a free entry.
enum ControlKind : std::int16_t {
    kFreeEntry = 0,
    kTextKind = 1,
    kStatusKind = 2,
    kBitmapKind = 3,
    kButtonKind = 11,
    kEditKind = 21,
    kCheckKind = 22,
    kListKind = 23,
};

// Entries of the control table, and the popup's items.
inline constexpr int kMaxControls = 32;
inline constexpr int kMaxPopupItems = 8;
// Longest element a definition reads, and longest argument text of an element.
inline constexpr int kMaxElement = 127;
// Element keywords are compared on their first 8 characters, style words and popup captions on
// 31, numbers on 15, and control names on 15 (a longer name is stored but never found).
inline constexpr int kMaxKeyword = 8;
inline constexpr int kMaxStyleWord = 31;
inline constexpr int kMaxNumberPiece = 15;
inline constexpr int kMaxControlName = 15;
// Height of the status bar.
inline constexpr int kStatusHeight = 24;

// The window as designed, before a definition changes it.
inline constexpr int kDesignedTop = 204;
inline constexpr int kDesignedLeft = 103;
inline constexpr int kDesignedClientWidth = 224;
inline constexpr int kDesignedClientHeight = 124;

struct DialogEntry {
    std::unique_ptr<platform::DialogControl> control;
    std::int16_t kind = kFreeEntry;
    std::int16_t listPos = 0;  // list boxes: the position the list commands move
    Text name;                 // upper-cased; empty for buttons
    Text caption;              // buttons: what the click event is named after
};

// The last mouse press on a picture, kept across dialogs.
struct ClickData {
    Text button;  // "LEFT", "RIGHT" or "CENTER"; empty before the first click
    std::int16_t x = 0;
    std::int16_t y = 0;
    Text name;
};

class DialogRecord;

// The list boxes of the open dialog, as the list commands see them.
class DialogListBoxes final : public DialogLists {
  public:
    explicit DialogListBoxes(DialogRecord& record) : record_(record) {}
    DialogList* findList(Engine& e, const Text& name) override;
    std::vector<Text> takeDroppedFiles() override;

  private:
    DialogRecord& record_;
};

// A list box of the open dialog, bound to its entry when a script names it.
class DialogListBox final : public DialogList {
  public:
    void bind(DialogEntry& entry) { entry_ = &entry; }
    int count() const override { return entry_->control->count(); }
    Text item(int index) const override;
    bool put(int index, const Text& text) override;
    bool add(const Text& text) override;
    bool erase(int index) override { return entry_->control->erase(index); }
    void clear() override { entry_->control->clear(); }
    int position() const override { return entry_->listPos; }
    void setPosition(int position) override {
        entry_->listPos = static_cast<std::int16_t>(position);
    }

  private:
    DialogEntry* entry_ = nullptr;
};

class DialogRecord final : public engine::LayerState, public platform::DialogWindowEvents {
  public:
    DialogRecord();

    // The engine this record belongs to; set when the dialog layer is installed.
    Engine* engine = nullptr;

    std::unique_ptr<platform::DialogWindow> window;
    std::array<DialogEntry, kMaxControls> controls;
    int controlCount = 0;
    int okIndex = -1;
    int cancelIndex = -1;
    bool okCancelLayout = false;
    bool defaultButtonSet = false;
    int statusHeight = 0;
    std::vector<Text> popupItems;  // at most kMaxPopupItems
    bool blackStyle = false;
    bool grayStyle = false;
    bool onTopStyle = false;
    bool clickEvents = false;
    bool dragDropEnabled = false;
    // The files of the drop not yet fetched by LIST DROPFILE.
    bool dropPending = false;
    std::vector<Text> droppedFiles;

    // The window's geometry as the definition sets it: the outer size, frame included; height
    // is the client area's height plus the caption bar's (none with NOTITLE).
    int top = kDesignedTop;
    int left = kDesignedLeft;
    int width = kDesignedClientWidth;
    int height = kDesignedClientHeight;
    bool centred = false;
    std::string caption;  // the title as shown, UTF-8
    platform::DialogBorder border = platform::DialogBorder::kSingle;
    int captionHeight = 0;
    int lineHeight = 18;

    ClickData click;
    DialogListBoxes lists{*this};
    std::array<DialogListBox, kMaxControls> listBoxes;

    // Everything back to a new dialog's state (the click data stays); the window is released.
    void reset();
    // The window's outer height for the height of its client area.
    int outerHeight(int clientHeight) const;
    // The client area's height for the record's outer height.
    int clientHeight() const;

    // The window's events.
    void buttonClicked(int control) override;
    void menuClicked(int item) override;
    void pictureClicked(int control, platform::MouseButton button, int x, int y) override;
    void filesDropped(const std::vector<std::string>& paths) override;
    void closing() override;
    void resized() override;
};

DialogRecord& DialogRecordOf(Engine& e);

// The entry index of the control called name (upper-cased, cut to 15 characters), or -1 with
// okFlag false. Buttons have no name, so an empty name finds the first control without one.
int FindControl(Engine& e, const Text& name);

// Closes the open dialog as its close box does: a pending drop released, CLOSE recorded unless
// an event is pending, DialogOpen cleared, the window destroyed, ResumeAfterEvent.
void CloseDialog(Engine& e);

// Tells the window system of the dialog as it is now shown, with its caption and frame, so that
// lookups by title find it as the script left it.
void RecordShown(Engine& e, DialogRecord& d);

// OK and Cancel at the bottom centre of the window as it now is.
void PlaceOkCancel(DialogRecord& d);

// Reads the picture in the file name (resolved as scripts' pictures are) into control; false
// leaves it as it was.
bool LoadPicture(Engine& e, platform::DialogControl& control, const Text& name);

}  // namespace brenvik::desktop
