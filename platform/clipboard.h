// The desktop's clipboard, holding text.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // The clipboard's text as UTF-8 into text; false when it holds no text or there is no
    // clipboard (text is then empty).
    virtual bool readText(std::string& text) = 0;
    // Makes utf8 the clipboard's text; false when there is no clipboard.
    virtual bool setText(std::string_view utf8) = 0;
    // Empties the clipboard; false when there is no clipboard.
    virtual bool clear() = 0;
};

}  // namespace brenvik::platform
