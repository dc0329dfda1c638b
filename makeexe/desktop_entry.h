// A launcher in the applications menu: its desktop entry, written into the user's data
// directory.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::makeexe {

// One argument of a desktop entry's Exec key, as desktop file readers split it: in double
// quotes, with '"', '`', '$' and '\' escaped by a backslash, and every '%' doubled.
std::string ExecArgument(std::string_view argument);

// A value of a desktop entry's string key, escaped so that readers give it back unchanged: '\'
// as "\\", newline, tab and carriage return as "\n", "\t", "\r", a leading blank as "\s".
std::string EscapeValue(std::string_view value);

// The desktop entry of a launcher: an application named name that runs launcherPath in its
// own directory, with the icon file iconPath.
std::string DesktopEntryText(std::string_view name, std::string_view launcherPath,
                             std::string_view iconPath);

// The user's data directory: $XDG_DATA_HOME, else $HOME/.local/share.
std::string UserDataHome();

// The desktop entry's path for the launcher name in dataHome:
// DATAHOME/applications/brenvik-NAME.desktop.
std::string DesktopEntryPath(std::string_view dataHome, std::string_view name);

// The icon's path for the launcher name: DATAHOME/icons/hicolor/32x32/apps/brenvik-NAME.png.
std::string MenuIconPath(std::string_view dataHome, std::string_view name);

// Writes text to path through a temporary file beside it, making the directories on the way.
// Empty on success, else the reason.
std::string WriteTextFile(const std::string& path, std::string_view text);

}  // namespace brenvik::makeexe
