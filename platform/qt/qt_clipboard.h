// The desktop's clipboard through QClipboard.
#pragma once

#include "platform/clipboard.h"

namespace brenvik::platform {

class QtClipboard final : public Clipboard {
  public:
    bool readText(std::string& text) override;
    bool setText(std::string_view utf8) override;
    bool clear() override;
};

}  // namespace brenvik::platform
