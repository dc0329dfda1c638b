// The settings file's font and placement records on Qt windows: a font record as a QFont and a
// text colour, a placement record applied to a window before it is shown and read back from it.
#pragma once

#include <QColor>
#include <QFont>
#include <string_view>

#include "engine/settings_file.h"

class QWidget;

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::ide {

// A font with the record's face, size in points and style; the colour apart, since a Qt font
// has none.
QFont FontOfRecord(const engine::IniFont& record);
QColor ColorOfRecord(const engine::IniFont& record);
engine::IniFont RecordOfFont(const QFont& font, const QColor& color);

// ReadIniPlacement on a window that exists but is not shown yet: the stored state, and for a
// normal window its stored edges (the frame's top left corner) and size.
void ReadWindowPlacement(platform::FileSystem& fs, std::string_view section, QWidget& window);
// WriteIniPlacement from the window's state, edges and size.
void WriteWindowPlacement(platform::FileSystem& fs, std::string_view section,
                          const QWidget& window);

}  // namespace brenvik::ide
