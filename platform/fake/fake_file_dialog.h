// A file dialog for tests: records the title, filter and file name of every dialog shown and
// answers from a queue. An answer with a path chooses that file; an empty queue, or an answer
// without a path, is Cancel.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/answers.h"
#include "platform/file_dialog.h"

namespace brenvik::platform {

class FakeFileDialog final : public FileDialog {
  public:
    struct Shown {
        std::string title;
        std::string filter;
        std::string fileName;  // the name the dialog opened with
    };

    bool open(std::string_view title, std::string_view filter, std::string& fileName) override {
        shown.push_back({std::string(title), std::string(filter), fileName});
        return TakeTextAnswer(answers, fileName);
    }

    std::vector<Shown> shown;
    std::deque<std::optional<std::string>> answers;
};

}  // namespace brenvik::platform
