// The modal file-open dialog. The settings it opens with are kept by the caller.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {

class FileDialog {
  public:
    virtual ~FileDialog() = default;
    // Runs the dialog. filter is a list of description and pattern pairs separated by "|"
    // ("Text|*.txt|All files (*.*)|*.*"); fileName (UTF-8) is the name it opens with and, when
    // the user chose a file, its full path afterwards. False when the user cancelled or no
    // dialog is available.
    virtual bool open(std::string_view title, std::string_view filter, std::string& fileName) = 0;
};

}  // namespace brenvik::platform
