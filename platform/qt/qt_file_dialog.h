// The file-open dialog as QFileDialog (Qt's own dialog, the same on every desktop).
#pragma once

#include <QStringList>
#include <string_view>

#include "platform/file_dialog.h"

namespace brenvik::platform {

// Qt's name filters for a filter of description and pattern pairs separated by "|": each pair
// becomes "description (patterns)", with the patterns of a pair separated by ";" turned into
// blanks and "*.*" (every file, as the filter means it) into "*". A description that already
// ends with its patterns in parentheses keeps its text, with the patterns in them so converted.
// A description without a pattern is left out; an empty filter gives no filters (every file).
QStringList NameFiltersFrom(std::string_view filter);

class QtFileDialog final : public FileDialog {
  public:
    bool open(std::string_view title, std::string_view filter, std::string& fileName) override;
};

}  // namespace brenvik::platform
