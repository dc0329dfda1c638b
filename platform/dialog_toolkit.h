// The script's own dialog window and its controls, as the window toolkit makes them. The dialog
// layer decides everything (placement, defaults, styles, events); an implementation only builds
// and drives the widgets and reports what the user does. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brenvik::platform {

struct ControlRect {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

enum class DialogControlKind { kText, kStatus, kPicture, kButton, kEdit, kCheck, kList };

// Everything a control is made with.
struct ControlSpec {
    DialogControlKind kind = DialogControlKind::kText;
    std::string name;         // the script's name for it, upper-cased; empty for buttons
    ControlRect rect;         // in the client area; a status bar spans the bottom and ignores it
    std::string text;         // caption of a text, status bar, button or check box; an edit's text
    bool autoSize = false;    // a text sized to its caption, a picture to its image
    bool whiteText = false;   // texts and check boxes on a black dialog
    bool buttonFace = false;  // edit fields and lists in the button-face colour
    int checkState = 0;       // 0 unchecked, 1 checked, 2 grayed
    bool sorted = false;      // a list box that keeps its items sorted (duplicates kept)
    bool stretch = false;     // a picture stretched to the control's size
    bool reportsClicks = false;  // a picture whose mouse presses are reported
    bool isDefault = false;      // the button that Enter clicks
};

class DialogControl {
  public:
    virtual ~DialogControl() = default;

    virtual void move(int top, int left) = 0;
    virtual ControlRect rect() const = 0;
    // Caption or text, by kind.
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
    virtual void setCheckState(int state) = 0;
    virtual int checkState() const = 0;
    virtual void focus() = 0;

    // List boxes. Indexes are 0-based; each change reports whether the list box did it.
    virtual int count() const = 0;
    virtual std::string item(int index) const = 0;
    virtual bool put(int index, const std::string& text) = 0;
    virtual bool add(const std::string& text) = 0;
    virtual bool erase(int index) = 0;
    virtual void clear() = 0;
    // The selected item, or -1.
    virtual int selected() const = 0;

    // Pictures: the image in the file at path (any format the toolkit reads). False, with the
    // picture left as it was, when the file cannot be read.
    virtual bool loadPicture(const std::string& path) = 0;
    // The same from the bytes of an .ico file.
    virtual bool loadIcon(const std::string& ico) = 0;
};

enum class MouseButton { kLeft, kRight, kMiddle };
enum class DialogBorder { kSingle, kNone, kSizeable };
enum class DialogColour { kButtonFace, kBlack, kWindow };

// What the window reports; the dialog layer implements it. The handlers may destroy the window
// (the close): an implementation must not touch it after closing() returns.
class DialogWindowEvents {
  public:
    virtual ~DialogWindowEvents() = default;
    virtual void buttonClicked(int control) = 0;
    virtual void menuClicked(int item) = 0;  // 0-based, in the order setPopup gave them
    virtual void pictureClicked(int control, MouseButton button, int x, int y) = 0;
    virtual void filesDropped(const std::vector<std::string>& paths) = 0;
    // The user closed the window (close box, system menu, Alt+F4).
    virtual void closing() = 0;
    // The window was shown or resized: OK and Cancel go back to their places.
    virtual void resized() = 0;
};

class DialogWindow {
  public:
    // Destroys the window with its controls (later, when called from inside one of its events).
    virtual ~DialogWindow() = default;

    virtual void setCaption(const std::string& caption) = 0;
    // Where the window goes: its outer size (the window manager's frame included, as far as the
    // toolkit can learn the frame), and the top-left corner of that frame on the screen unless
    // centred. The border chosen with setBorder decides the frame.
    virtual void setPlacement(int top, int left, int width, int height, bool centred) = 0;
    virtual void setBorder(DialogBorder border) = 0;
    virtual void setColour(DialogColour colour) = 0;
    virtual void setOnTop(bool onTop) = 0;
    virtual void setAcceptDrops(bool accept) = 0;
    // The window's own icon from an image file; false when it cannot be read.
    virtual bool setIcon(const std::string& path) = 0;
    // The right-click menu with these items (none: no menu).
    virtual void setPopup(const std::vector<std::string>& captions) = 0;
    // The control for entry index; null when the toolkit cannot make it.
    virtual std::unique_ptr<DialogControl> addControl(int index, const ControlSpec& spec) = 0;
    // Makes the window visible and brings it to the front.
    virtual void show() = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    // Once shown: the window system's name for the window (0 when it has none that the window
    // system knows), and its outer frame on the screen as placed.
    virtual std::uint64_t windowId() const = 0;
    virtual ControlRect frame() const = 0;
};

class DialogToolkit {
  public:
    virtual ~DialogToolkit() = default;
    // A new hidden window reporting to events, or null when no window can be made (no display).
    virtual std::unique_ptr<DialogWindow> createWindow(DialogWindowEvents& events) = 0;
    // The height of a caption bar as the window manager would draw one, in pixels.
    virtual int captionHeight() = 0;
    // The screen's resolution.
    virtual int pixelsPerInch() = 0;
};

}  // namespace brenvik::platform
