// The element grammar of WINDOW CREATEDLG:
//
//   element  -> keyword [ "(" arguments [ ")" ignored ] ]
//   arguments -> piece { ";" piece }
//
// The keyword is cut to 8 characters and found by its position in a packed keyword text, so an
// abbreviation that starts at the right place is accepted and a longer word is cut first.
#include "desktop/dialog/dialog_elements.h"

#include <string_view>

#include "engine/dos_path.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/script_path.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

using platform::ControlSpec;
using platform::DialogControlKind;

// Neighbours share letters where they can: EDITEXT holds EDIT and TEXT, BITMAPOPUP holds BITMAP
// and POPUP. What counts is that each word starts at a place of its own, since the positions are
// the case labels in AddElement.
constexpr engine::Keywords kElements{
    "OKCANCELSTYLEBUTTONEDITEXTDRAGDROPCHECKSTATUSLISTICONBITMAPOPUPCLICK"};
enum Element : int {
    kOk = kElements.at("OK"),
    kCancel = kElements.at("CANCEL"),
    kStyle = kElements.at("STYLE"),
    kButton = kElements.at("BUTTON"),
    kEdit = kElements.at("EDIT"),
    kText = kElements.at("TEXT"),
    kDragDrop = kElements.at("DRAGDROP"),
    kCheck = kElements.at("CHECK"),
    kStatus = kElements.at("STATUS"),
    kList = kElements.at("LIST"),
    kIcon = kElements.at("ICON"),
    kBitmap = kElements.at("BITMAP"),
    kPopup = kElements.at("POPUP"),
    kClick = kElements.at("CLICK"),
};

// The text runs GRAY3D, so that longer spelling starts where GRAY does and selects the same style.
constexpr engine::Keywords kStyles{"BLACKGRAY3DNOTITLERESIZONTOP"};
enum Style : int {
    kBlack = kStyles.at("BLACK"),
    kGray = kStyles.at("GRAY"),
    kNoTitle = kStyles.at("NOTITLE"),
    kResiz = kStyles.at("RESIZ"),
    kOnTop = kStyles.at("ONTOP")
};

std::string Utf8(const Text& t) {
    return engine::EncodeUtf8(t.view());
}

// ASCII letters and the underscore only; an accented letter is refused whatever the locale.
bool IsIdentifierStart(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
}
bool IsIdentifierChar(char32_t c) {
    return IsIdentifierStart(c) || (c >= U'0' && c <= U'9');
}

// A name the dialog takes: empty, or an identifier no other control of the dialog has.
bool NameAccepted(const DialogRecord& d, const Text& name) {
    // Empty names are not compared with each other, so a dialog can hold many unnamed controls, as
    // its buttons are.
    if (name.empty()) return true;
    if (!IsIdentifierStart(name[0])) return false;
    for (char32_t c : name)
        if (!IsIdentifierChar(c)) return false;
    // Names are put in upper case before they get here, so "Box" and "BOX" count as the same name.
    for (int i = 0; i < d.controlCount; ++i)
        if (d.controls[i].name == name) return false;
    return true;
}

// The check box state a number stands for: 1 checked, 2 grayed, anything else unchecked.
int CheckState(std::int32_t n) {
    return n == 1 || n == 2 ? n : 0;
}

// Builds the control of entry ControlCount and counts it; error 21 when the toolkit cannot.
bool Commit(Engine& e, DialogRecord& d, std::int16_t kind, const Text& name,
            const ControlSpec& spec, const Text& caption = Text()) {
    // The entry is filled only once the window has made the control, and the count goes up last. A
    // refused name or a failed creation therefore leaves the record as it was.
    DialogEntry& entry = d.controls[d.controlCount];
    std::unique_ptr<platform::DialogControl> control;
    if (NameAccepted(d, name) && d.window) control = d.window->addControl(d.controlCount, spec);
    if (!control) {
        e.state.failUnlessFailed(engine::kCannotCreateControl);
        return false;
    }
    entry.control = std::move(control);
    entry.kind = kind;
    entry.listPos = 0;
    entry.name = name;
    entry.caption = caption;
    ++d.controlCount;
    return true;
}

// BUTTON(caption;top;left;width;height)
bool AddButton(Engine& e, DialogRecord& d, Text& args) {
    ControlSpec spec;
    spec.kind = DialogControlKind::kButton;
    const Text caption = NextPiece(args);
    spec.text = Utf8(caption);
    // d.height is the outer height. At 220 the button's top is 162 and, 24 high, it ends at 186. A
    // STYLE(NOTITLE) before the button lowers d.height and so moves this default up.
    spec.rect.top = NextNumber(args, d.height - 58);
    // The count covers controls of every kind, not just buttons: after two of them the default is
    // 2 * 72 + 8 = 152.
    spec.rect.left = NextNumber(args, d.controlCount * 72 + 8);
    spec.rect.width = NextNumber(args, 64);
    spec.rect.height = NextNumber(args, 24);
    spec.isDefault = !d.defaultButtonSet;
    if (!Commit(e, d, kButtonKind, Text(), spec, caption)) return false;
    // Set only after Commit succeeded, so the default button is the first one really created.
    d.defaultButtonSet = true;
    return true;
}

// name;top;left;width;height, shared by TEXT, EDIT, CHECK, LIST and BITMAP. A width of 1 means
// an automatic width, which each kind settles.
Text PlaceControl(DialogRecord& d, Text& args, ControlSpec& spec, int defaultHeight) {
    // Takes the first five pieces off args, so what a kind reads next starts at its sixth
    // argument. It has to run before the width is tested for 1.
    Text name = NextPiece(args);
    name.upper();
    spec.name = Utf8(name);
    // Each control already there moves the default down by 20: the first sits at 10, the third at
    // 2 * 20 + 10 = 50.
    spec.rect.top = NextNumber(args, d.controlCount * 20 + 10);
    spec.rect.left = NextNumber(args, 10);
    spec.rect.width = NextNumber(args, 1);
    spec.rect.height = NextNumber(args, defaultHeight);
    return name;
}

bool AddControl(Engine& e, DialogRecord& d, std::int16_t kind, Text& args) {
    ControlSpec spec;
    Text name;
    switch (kind) {
        case kTextKind:  // TEXT(name;top;left;width;height;text)
            spec.kind = DialogControlKind::kText;
            name = PlaceControl(d, args, spec, d.lineHeight);
            spec.autoSize = spec.rect.width == 1;
            spec.whiteText = d.blackStyle;
            spec.text = Utf8(NextPiece(args));
            break;
        case kStatusKind:  // STATUS(name;text); a second one is ignored
            // The height doubles as the mark that a status line exists. It is set after Commit, so
            // a failed attempt does not count as the first.
            if (d.statusHeight != 0) return true;
            spec.kind = DialogControlKind::kStatus;
            name = NextPiece(args);
            name.upper();
            spec.name = Utf8(name);
            spec.rect.height = kStatusHeight;
            spec.text = Utf8(NextPiece(args));
            if (!Commit(e, d, kind, name, spec)) return false;
            d.statusHeight = kStatusHeight;
            return true;
        case kBitmapKind: {  // BITMAP(name;top;left;width;height;file;option)
            spec.kind = DialogControlKind::kPicture;
            name = PlaceControl(d, args, spec, 0);
            spec.autoSize = spec.rect.width == 1;
            const Text file = NextPiece(args);
            Text option = NextPiece(args);
            option.upper();
            spec.stretch = option == U"STRETCH";
            // Takes the flag as it stands now, so CLICK has to come before the BITMAP in the
            // definition. The same order holds for STYLE with BLACK or GRAY and the controls it
            // colours.
            spec.reportsClicks = d.clickEvents;
            // Commit comes before the picture is loaded: only then does the control exist, as the
            // last entry, controlCount - 1.
            if (!Commit(e, d, kind, name, spec)) return false;
            // A picture that cannot be read leaves the control empty, without an error.
            if (!file.empty()) LoadPicture(e, *d.controls[d.controlCount - 1].control, file);
            return true;
        }
        case kEditKind:  // EDIT(name;top;left;width;height;text)
            spec.kind = DialogControlKind::kEdit;
            name = PlaceControl(d, args, spec, d.lineHeight);
            if (spec.rect.width == 1) spec.rect.width = 80;
            spec.text = Utf8(NextPiece(args));
            spec.buttonFace = d.grayStyle;
            break;
        case kCheckKind: {  // CHECK(name;top;left;width;height;caption;state)
            spec.kind = DialogControlKind::kCheck;
            name = PlaceControl(d, args, spec, d.lineHeight);
            const Text caption = NextPiece(args);
            spec.text = Utf8(caption);
            // Eight pixels a character and 30 more: "Print" gets 5 * 8 + 30 = 70.
            if (spec.rect.width == 1) spec.rect.width = caption.size() * 8 + 30;
            spec.checkState = CheckState(NextNumber(args, 0));
            spec.whiteText = d.blackStyle;
            break;
        }
        case kListKind: {  // LIST(name;top;left;width;height;option)
            spec.kind = DialogControlKind::kList;
            // Five lines high by default: at 96 pixels per inch a line is 96 / 6 + 2 = 18, so the
            // list is 90.
            name = PlaceControl(d, args, spec, 5 * d.lineHeight);
            if (spec.rect.width == 1) spec.rect.width = 80;
            Text option = NextPiece(args);
            option.upper();
            spec.sorted = option == U"SORTED";
            spec.buttonFace = d.grayStyle;
            break;
        }
        default:
            return false;
    }
    // Shared end of the kinds that have nothing left to do once the control exists; STATUS and
    // BITMAP commit for themselves above.
    return Commit(e, d, kind, name, spec);
}

// STYLE(word;word;...): up to the first empty piece; an unknown word is error 14 and the rest are
// still applied.
void ApplyStyles(Engine& e, DialogRecord& d, Text& args) {
    platform::DialogWindow& w = *d.window;
    while (true) {
        Text word = NextPiece(args);
        word.truncate(kMaxStyleWord);
        if (word.empty()) return;
        word.upper();
        switch (engine::KeywordLookup(word.view(), kStyles)) {
            case kBlack:
                w.setColour(platform::DialogColour::kBlack);
                d.blackStyle = true;
                break;
            case kGray:
                d.grayStyle = true;
                break;
            case kNoTitle:
                d.border = platform::DialogBorder::kNone;
                w.setBorder(d.border);
                // CreateDialog added the caption's height to the height the script gave; without a
                // caption it comes off again. With 200 given and a caption of 20, 220 goes back to
                // 200.
                d.height -= d.captionHeight;
                break;
            case kResiz:
                d.border = platform::DialogBorder::kSizeable;
                w.setBorder(d.border);
                w.setColour(platform::DialogColour::kWindow);
                break;
            case kOnTop:
                d.onTopStyle = true;
                w.setOnTop(true);
                break;
            default:
                e.state.failUnlessFailed(engine::kInvalidCommandParameter);
                break;
        }
    }
}

// POPUP(caption;caption;...): the first one only, at most eight items.
void AddPopup(DialogRecord& d, Text& args) {
    // A POPUP whose first caption is empty stores no item, so a later one still counts as the
    // first.
    if (!d.popupItems.empty()) return;
    std::vector<std::string> captions;
    while (static_cast<int>(d.popupItems.size()) < kMaxPopupItems) {
        Text caption = NextPiece(args);
        caption.truncate(kMaxStyleWord);
        if (caption.empty()) break;
        // Both lists grow together, so an item's place in the window's menu is also its index in
        // popupItems.
        d.popupItems.push_back(caption);
        captions.push_back(Utf8(caption));
    }
    d.window->setPopup(captions);
}

bool SetIcon(Engine& e, DialogRecord& d, const Text& file) {
    const std::string name = Utf8(engine::ResolveScriptPath(e, file));
    // The resolved name is the path to use when there is no file service to look it up.
    std::string path = name;
    if (e.platform.files != nullptr) engine::ExistingOrHostPath(*e.platform.files, name, path);
    if (d.window->setIcon(path)) return true;
    e.state.failUnlessFailed(engine::kFileDoesNotExist);
    // Still true, because the element was understood. The error code just set ends the definition;
    // false would have the caller report an invalid parameter.
    return true;
}

}  // namespace

// Cuts the text before the first semicolon off args, together with the semicolon. "LST;10;;80"
// gives LST, 10, an empty piece and 80. An empty args gives an empty piece, so an argument left
// out at the end reads like one left blank.
Text NextPiece(Text& args) {
    int end = 0;
    while (end < args.size() && args[end] != U';')
        ++end;
    Text piece = args.substr(0, end);
    args.erase(0, end + 1);
    return piece;
}

// The fallback stands in for an empty piece and for one that is no integer; a written 0 is kept.
// The piece is used up either way, so the following arguments keep their places.
std::int32_t NextNumber(Text& args, std::int32_t fallback) {
    Text piece = NextPiece(args);
    piece.truncate(kMaxNumberPiece);
    std::int32_t value = 0;
    if (piece.empty() || !engine::ParseIntegerText(piece.view(), value)) return fallback;
    return value;
}

// The first closing bracket ends the arguments, so they cannot contain one: "BUTTON(Save (all))"
// yields "Save (all" and drops the rest.
void SplitElement(const Text& element, Text& keyword, Text& args) {
    int open = 0;
    while (open < element.size() && element[open] != U'(')
        ++open;
    keyword = element.substr(0, open);
    args.clear();
    if (open < element.size()) {
        int close = open + 1;
        while (close < element.size() && element[close] != U')')
            ++close;
        // Works with or without the closing bracket: in "OK(ab)" open is 2 and close 5, and in
        // "OK(ab" close stops at the size, also 5. Both give a length of 2.
        args = element.substr(open + 1, close - open - 1);
        args.truncate(kMaxElement);
    }
    keyword.upper();
    keyword.truncate(kMaxKeyword);
}

// False makes the caller report an invalid parameter. Elements that set an error code of their
// own, such as STYLE with an unknown word, can therefore return true.
bool AddElement(Engine& e, DialogRecord& d, const Text& element) {
    // Tested before the keyword is known, so in a full dialog even an element that adds no
    // control, such as STYLE, fails.
    if (d.controlCount >= kMaxControls) {
        e.state.failUnlessFailed(engine::kCannotCreateControl);
        return false;
    }
    if (element.empty()) return true;
    Text keyword;
    Text args;
    SplitElement(element, keyword, args);
    switch (keyword.empty() ? 0 : engine::KeywordLookup(keyword.view(), kElements)) {
        case kOk:
            // Noted before the button is added, while the count is still the index the button will
            // get.
            d.okIndex = d.controlCount;
            // Whatever the script wrote in brackets is replaced. With only a caption left,
            // AddButton uses its defaults for place and size.
            args = Text::FromLatin1("OK");
            d.okCancelLayout = true;
            return AddButton(e, d, args);
        case kCancel:
            d.cancelIndex = d.controlCount;
            args = Text::FromLatin1("Cancel");
            d.okCancelLayout = true;
            return AddButton(e, d, args);
        case kStyle:
            ApplyStyles(e, d, args);
            return true;
        case kButton:
            return AddButton(e, d, args);
        case kEdit:
            return AddControl(e, d, kEditKind, args);
        case kText:
            return AddControl(e, d, kTextKind, args);
        case kDragDrop:
            d.dragDropEnabled = true;
            d.window->setAcceptDrops(true);
            return true;
        case kCheck:
            return AddControl(e, d, kCheckKind, args);
        case kStatus:
            return AddControl(e, d, kStatusKind, args);
        case kList:
            return AddControl(e, d, kListKind, args);
        case kIcon:
            return SetIcon(e, d, args);
        case kBitmap:
            return AddControl(e, d, kBitmapKind, args);
        case kPopup:
            AddPopup(d, args);
            return true;
        case kClick:
            d.clickEvents = true;
            return true;
        // A position at which no keyword starts is not an element.
        default:
            return false;
    }
}

}  // namespace brenvik::desktop
