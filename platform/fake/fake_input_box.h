// An input box for tests: records every box shown and answers from a queue. An answer with a
// text is OK with that text typed in the field; an empty queue, or an answer without a text,
// is Cancel.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/answers.h"
#include "platform/input_box.h"

namespace brenvik::platform {

class FakeInputBox final : public InputBox {
  public:
    struct Shown {
        std::string caption;
        std::string prompt;
        std::string text;  // the text in the field as the box opened
    };

    bool ask(std::string_view caption, std::string_view prompt, std::string& text) override {
        shown.push_back({std::string(caption), std::string(prompt), text});
        return TakeTextAnswer(answers, text);
    }

    std::vector<Shown> shown;
    std::deque<std::optional<std::string>> answers;
};

}  // namespace brenvik::platform
