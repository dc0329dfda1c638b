// WINDOW sub-command, title, ...: acts on the front-most window whose title begins with the
// title, and tells in OKFlag whether there was one. PRESS and SETTEXT act on a control inside
// the window (desktop/controls) and tell whether that was done.
#include <string_view>

#include "desktop/controls/controls.h"
#include "desktop/windows/window_control.h"
#include "desktop/windows/window_wait.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"

namespace brenvik::desktop {
namespace {

using platform::ShowMode;
using platform::WindowId;
using platform::WindowRect;

constexpr engine::Keywords kSubCommands{kWindowSubCommandText};
enum SubCommand : int {
    kActivate = kSubCommands.at("ACTIVATE"),
    kMaximize = kSubCommands.at("MAXIMIZE"),
    kIconize = kSubCommands.at("ICONIZE"),
    kNormal = kSubCommands.at("NORMAL"),
    kPosition = kSubCommands.at("POSITION"),
    kOnTop = kSubCommands.at("ONTOP"),
    kClose = kSubCommands.at("CLOSE"),
    kSend = kSubCommands.at("SEND"),
    kCreateDlg = kSubCommands.at("CREATEDLG"),
    kHide = kSubCommands.at("HIDE"),
    kPress = kSubCommands.at("PRESS"),
    kSetText = kSubCommands.at("SETTEXT"),
    kWait = kSubCommands.at("WAIT"),
    kWaitActive = kSubCommands.at("WAITACTIVE"),
    kWaitClose = kSubCommands.at("WAITCLOSE"),
    kWaitColor = kSubCommands.at("WAITCOLOR"),
};

constexpr int kMaxSubCommand = 15;

CreateDialogFn createDialog = nullptr;

// Moves and sizes w: a negative top or left, and a width or height of 0 or below, keep the
// current value.
void Position(platform::WindowSystem& ws, WindowId w, const std::array<std::int16_t, 4>& g) {
    WindowRect r;
    if (!ws.frameRect(w, r)) return;
    const int top = g[0];
    const int left = g[1];
    const int width = g[2];
    const int height = g[3];
    if (width > 0) r.width = width;
    if (height > 0) r.height = height;
    if (top >= 0) r.top = top;
    if (left >= 0) r.left = left;
    ws.moveResize(w, r);
}

// Finds the window and, when there is one, does what the sub-command asks.
void Act(Engine& e, int sub, const Text& title) {
    std::array<std::int16_t, 4> geometry{};
    Text keys;
    if (sub == kPosition) geometry = ReadGeometry(e);
    if (sub == kSend) keys = engine::GetParam(e);
    // The texts the parameters gave are acted on, also when a call in them raised an error; the
    // run ends after the line.
    if (sub == kActivate) {
        e.state.okFlag = ActivateWindow(e, title);
        return;
    }
    if (sub == kSend) {
        e.state.okFlag = SendKeys(e, title, keys);
        return;
    }
    const WindowId w = FindWindowByTitle(e, title);
    // A window the desktop tells of but gives no control over is not acted on either.
    e.state.okFlag = w != 0 && e.platform.windows->controllable(w);
    if (!e.state.okFlag) return;
    platform::WindowSystem& ws = *e.platform.windows;
    switch (sub) {
        case kMaximize:
            ws.show(w, ShowMode::kShowMaximized);
            break;
        case kIconize:
            ws.show(w, ShowMode::kShowMinimized);
            break;
        case kNormal:
            ws.show(w, ShowMode::kShowNormal);
            break;
        case kHide:
            ws.show(w, ShowMode::kHide);
            break;
        case kPosition:
            Position(ws, w, geometry);
            break;
        case kOnTop:
            ws.setTopmost(w);
            break;
        case kClose:
            ws.close(w);
            break;
        default:
            break;
    }
}

}  // namespace

std::array<std::int16_t, 4> ReadGeometry(Engine& e) {
    std::array<std::int16_t, 4> g{};
    for (std::int16_t& v : g) {
        std::int32_t n = engine::TextToInt(engine::GetParam(e).view());
        if (n == engine::kNotANumber) n = -1;
        v = static_cast<std::int16_t>(n);
    }
    return g;
}

void SetCreateDialogHandler(CreateDialogFn fn) {
    createDialog = fn;
}

void CmdWindow(Engine& e) {
    Text sub = engine::GetParam(e);
    sub.truncate(kMaxSubCommand);
    Text title = engine::GetParam(e);
    title.truncate(kMaxSearchTitle);
    if (!engine::RequireParam(e, title.view())) return;
    const int pos = engine::KeywordPos(e, sub.view(), kSubCommands);
    switch (pos) {
        case kActivate:
        case kMaximize:
        case kIconize:
        case kNormal:
        case kPosition:
        case kOnTop:
        case kClose:
        case kSend:
        case kHide:
            Act(e, pos, title);
            return;
        case kPress:
            PressControl(e, title);
            return;
        case kSetText:
            SetControlText(e, title);
            return;
        case kWait:
            WaitForWindow(e, WindowWaitKind::kExists, title);
            return;
        case kWaitActive:
            WaitForWindow(e, WindowWaitKind::kActive, title);
            return;
        case kWaitClose:
            WaitForWindow(e, WindowWaitKind::kGone, title);
            return;
        case kWaitColor:
            WaitForWindow(e, WindowWaitKind::kColour, title);
            return;
        case kCreateDlg:
            if (createDialog != nullptr) {
                createDialog(e, title);
            } else {
                e.state.failUnlessFailed(engine::kCannotCreateControl);
            }
            return;
        case -1:  // an empty sub-command: error 2 is set
            return;
        default:
            e.state.failUnlessFailed(engine::kInvalidCommandParameter);
            return;
    }
}

}  // namespace brenvik::desktop
