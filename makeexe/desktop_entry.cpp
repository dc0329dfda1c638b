#include "makeexe/desktop_entry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "makeexe/make_exe.h"

namespace brenvik::makeexe {

std::string ExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

std::string EscapeValue(std::string_view value) {
    std::string escaped;
    // A single pass, so a backslash added here is not escaped again. Only a blank at index 0
    // becomes "\s", since readers skip blanks right after the "=".
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == ' ' && i == 0)
            escaped += "\\s";
        else
            escaped += c;
    }
    return escaped;
}

std::string DesktopEntryText(std::string_view name, std::string_view launcherPath,
                             std::string_view iconPath) {
    const std::size_t slash = launcherPath.rfind('/');
    // "/home/u/REPORT" gives "/home/u"; "/REPORT" keeps its one slash and gives "/", not an empty
    // value.
    const std::string_view dir = slash == std::string_view::npos
                                     ? std::string_view(".")
                                     : launcherPath.substr(0, slash == 0 ? 1 : slash);
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EscapeValue(name) + "\n";
    text += "Comment=" + EscapeValue("Runs the Brenvik script " + std::string(name)) + "\n";
    // For /a$b, ExecArgument gives "/a\$b" and EscapeValue then doubles the backslash: "/a\\$b".
    text += "Exec=" + EscapeValue(ExecArgument(launcherPath)) + "\n";
    text += "Path=" + EscapeValue(dir) + "\n";
    text += "Icon=" + EscapeValue(iconPath) + "\n";
    text += "Terminal=false\nCategories=Utility;\n";
    return text;
}

std::string UserDataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An empty or relative value counts as unset.
    if (data != nullptr && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

std::string DesktopEntryPath(std::string_view dataHome, std::string_view name) {
    return std::string(dataHome) + "/applications/brenvik-" + std::string(name) + ".desktop";
}

std::string MenuIconPath(std::string_view dataHome, std::string_view name) {
    return std::string(dataHome) + "/icons/hicolor/32x32/apps/brenvik-" + std::string(name) +
           ".png";
}

std::string WriteTextFile(const std::string& path, std::string_view text) {
    const std::filesystem::path target(path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return "cannot make " + target.parent_path().string() + ": " + error.message();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    return WriteProgramFile(path, std::span(bytes, text.size()), 0644);
}

}  // namespace brenvik::makeexe
