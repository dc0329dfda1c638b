// The modal input box: a caption, a prompt, an edit field with OK and Cancel.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {

class InputBox {
  public:
    virtual ~InputBox() = default;
    // Shows the box with text (UTF-8) in the field. On OK returns true and leaves the edited
    // text in text; on Cancel (or when no answer can be had) returns false and leaves it alone.
    virtual bool ask(std::string_view caption, std::string_view prompt, std::string& text) = 0;
};

}  // namespace brenvik::platform
