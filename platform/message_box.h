// A modal message box: a text, a caption, buttons and an icon, answered by the user.
#pragma once

#include <string_view>

namespace brenvik::platform {

// Style flags, combined by adding one button set and one icon.
enum MessageBoxStyle : int {
    kMbOk = 0,
    kMbOkCancel = 1,
    kMbYesNo = 4,
    kMbIconStop = 16,
    kMbIconQuestion = 32,
    kMbIconExclamation = 48,
    kMbIconInformation = 64,
};

// Answers: the button the user chose.
enum MessageBoxAnswer : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdYes = 6,
    kIdNo = 7,
};

class MessageBox {
  public:
    virtual ~MessageBox() = default;
    // Shows the box and returns the answer. Texts are UTF-8.
    virtual int show(std::string_view text, std::string_view caption, int style) = 0;
};

}  // namespace brenvik::platform
