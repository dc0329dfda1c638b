// A user at a fake script dialog: actions written as text, as the script tests name them.
//
//   click CAPTION          clicks the button captioned CAPTION (Enter on the default button too)
//   menu CAPTION           chooses the popup item CAPTION
//   press NAME BUTTON X Y  presses LEFT, RIGHT or MIDDLE on the picture NAME at X, Y
//   drop PATH,PATH,...     drops the files on the dialog
//   type NAME TEXT         the edit field NAME holds TEXT
//   select NAME INDEX      selects item INDEX (-1: none) of the list NAME
//   check NAME STATE       the user sets the check box NAME to STATE (0, 1, 2)
//   resize WIDTH HEIGHT    the client area gets that size
//   close                  closes the dialog with its close box
#pragma once

#include <sstream>
#include <string>

#include "platform/fake/fake_dialog_toolkit.h"

namespace brenvik::testing {

// Performs action on the open dialog; false, with why, when it cannot be done.
inline bool PerformUserAction(platform::FakeDialogToolkit& toolkit, const std::string& action,
                              std::string& why) {
    using Kind = platform::DialogControlKind;
    platform::FakeDialogToolkit::Window* w = toolkit.open();
    if (w == nullptr) {
        why = "no dialog is open for: " + action;
        return false;
    }
    std::istringstream in(action);
    std::string verb;
    in >> verb;
    std::string rest;
    std::getline(in >> std::ws, rest);
    const auto find = [&](Kind kind,
                          const std::string& key) -> platform::FakeDialogToolkit::Control* {
        for (auto& c : w->controls) {
            if (!c->alive || c->spec.kind != kind) continue;
            if ((kind == Kind::kButton ? c->spec.text : c->spec.name) == key) return c.get();
        }
        why = "no such control for: " + action;
        return nullptr;
    };
    const auto firstWord = [&]() {
        const std::size_t blank = rest.find(' ');
        std::string word = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
        return word;
    };
    if (verb == "click") {
        auto* c = find(Kind::kButton, rest);
        if (c == nullptr) return false;
        w->events->buttonClicked(c->index);
    } else if (verb == "menu") {
        for (std::size_t i = 0; i < w->popup.size(); ++i) {
            if (w->popup[i] == rest) {
                w->events->menuClicked(static_cast<int>(i));
                return true;
            }
        }
        why = "no popup item for: " + action;
        return false;
    } else if (verb == "press") {
        std::istringstream args(rest);
        std::string name, button;
        int x = 0, y = 0;
        args >> name >> button >> x >> y;
        auto* c = find(Kind::kPicture, name);
        if (c == nullptr) return false;
        // Only a picture made after CLICK reports the press.
        if (!c->spec.reportsClicks) return true;
        const platform::MouseButton b = button == "RIGHT"    ? platform::MouseButton::kRight
                                        : button == "MIDDLE" ? platform::MouseButton::kMiddle
                                                             : platform::MouseButton::kLeft;
        w->events->pictureClicked(c->index, b, x, y);
    } else if (verb == "drop") {
        if (!w->acceptDrops) return true;  // a dialog without DRAGDROP takes no drops
        std::vector<std::string> paths;
        std::istringstream list(rest);
        for (std::string p; std::getline(list, p, ',');)
            paths.push_back(p);
        w->events->filesDropped(paths);
    } else if (verb == "type") {
        const std::string name = firstWord();
        auto* c = find(Kind::kEdit, name);
        if (c == nullptr) return false;
        c->spec.text = rest;
    } else if (verb == "select") {
        const std::string name = firstWord();
        auto* c = find(Kind::kList, name);
        if (c == nullptr) return false;
        c->selected = std::stoi(rest);
    } else if (verb == "check") {
        const std::string name = firstWord();
        auto* c = find(Kind::kCheck, name);
        if (c == nullptr) return false;
        c->spec.checkState = std::stoi(rest);
    } else if (verb == "resize") {
        std::istringstream args(rest);
        args >> w->clientWidth >> w->clientHeight;
        w->events->resized();
    } else if (verb == "close") {
        w->events->closing();
    } else {
        why = "unknown action: " + action;
        return false;
    }
    return true;
}

}  // namespace brenvik::testing
