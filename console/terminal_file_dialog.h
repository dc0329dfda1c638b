// The file dialog in vlt: a terminal has none. Every call says so on standard error and
// answers as a cancel.
#pragma once

#include <cstdio>

#include "platform/file_dialog.h"

namespace brenvik::console {

class TerminalFileDialog final : public platform::FileDialog {
  public:
    explicit TerminalFileDialog(std::FILE* err) : err_(err) {}
    bool open(std::string_view title, std::string_view filter, std::string& fileName) override;

  private:
    std::FILE* err_;
};

}  // namespace brenvik::console
