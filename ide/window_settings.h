// The windows' settings in VELTRA.INI as Qt sees them: placements and fonts.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <string_view>

#include "engine/settings_file.h"

class QWidget;

namespace brenvik::ide {

// window moved onto the nearest of screens when it meets none of them (a screen may have been
// removed since it was stored); otherwise as it is. Kept within that screen where it fits.
QRect OntoScreens(const QRect& window, const QList<QRect>& screens);

// Gives a window that is not yet shown its stored placement (ReadIniPlacement), moved onto a
// screen; the state is applied when it is shown. False when none is stored.
bool ReadWindowPlacement(platform::FileSystem& fs, std::string_view section, QWidget& window);
// WriteIniPlacement of the window's state and its normal place.
void WriteWindowPlacement(platform::FileSystem& fs, std::string_view section, const QWidget& w);

// The font and colour of a font record, and back.
QFont FontFromIni(const engine::IniFont& record, QColor& color);
engine::IniFont IniFromFont(const QFont& font, const QColor& color);

}  // namespace brenvik::ide
