// The input box as QInputDialog: the prompt cut to 63 characters, the text to 255.
#pragma once

#include "platform/input_box.h"

namespace brenvik::platform {

inline constexpr int kInputPromptMax = 63;
inline constexpr int kInputTextMax = 255;

class QtInputBox final : public InputBox {
  public:
    bool ask(std::string_view caption, std::string_view prompt, std::string& text) override;
};

}  // namespace brenvik::platform
