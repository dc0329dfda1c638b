// A clipboard for tests: it holds one text, or nothing, or is missing altogether.
#pragma once

#include <optional>
#include <string>

#include "platform/clipboard.h"

namespace brenvik::platform {

class FakeClipboard final : public Clipboard {
  public:
    bool readText(std::string& text) override {
        text = (available && contents) ? *contents : std::string();
        return available && contents.has_value();
    }
    bool setText(std::string_view utf8) override {
        if (!available) return false;
        contents = std::string(utf8);
        return true;
    }
    bool clear() override {
        if (!available) return false;
        contents.reset();
        return true;
    }

    std::optional<std::string> contents;  // nothing: the clipboard holds no text
    bool available = true;                // false: no desktop, no clipboard
};

}  // namespace brenvik::platform
