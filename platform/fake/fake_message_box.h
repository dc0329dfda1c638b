// A message box for tests: records every box shown and answers from a queue (OK when empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/fake/answers.h"
#include "platform/message_box.h"

namespace brenvik::platform {

class FakeMessageBox final : public MessageBox {
  public:
    struct Shown {
        std::string text;
        std::string caption;
        int style;
    };

    int show(std::string_view text, std::string_view caption, int style) override {
        shown.push_back({std::string(text), std::string(caption), style});
        return TakeAnswer(answers, (style & 0x0F) == kMbYesNo ? kIdYes : kIdOk);
    }

    std::vector<Shown> shown;
    std::deque<int> answers;
};

}  // namespace brenvik::platform
