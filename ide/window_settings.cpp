#include "ide/window_settings.h"

#include <QString>
#include <QWidget>

#include "platform/qt/qt_text.h"

namespace brenvik::ide {

using engine::IniFont;
using engine::IniPlacement;

QFont FontOfRecord(const IniFont& record) {
    QFont font(platform::ToQString(record.name));
    if (record.size > 0) font.setPointSize(record.size);
    font.setBold((record.style & IniFont::kBold) != 0);
    font.setItalic((record.style & IniFont::kItalic) != 0);
    font.setUnderline((record.style & IniFont::kUnderline) != 0);
    font.setStrikeOut((record.style & IniFont::kStrikeout) != 0);
    return font;
}

QColor ColorOfRecord(const IniFont& record) {
    const auto c = static_cast<std::uint32_t>(record.color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

IniFont RecordOfFont(const QFont& font, const QColor& color) {
    IniFont record;
    record.name = platform::ToUtf8(font.family());
    record.size = font.pointSize() > 0 ? font.pointSize() : record.size;
    record.color = static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                             (static_cast<std::uint32_t>(color.green()) << 8) |
                                             (static_cast<std::uint32_t>(color.blue()) << 16));
    record.style = (font.bold() ? IniFont::kBold : 0) | (font.italic() ? IniFont::kItalic : 0) |
                   (font.underline() ? IniFont::kUnderline : 0) |
                   (font.strikeOut() ? IniFont::kStrikeout : 0);
    return record;
}

void ReadWindowPlacement(platform::FileSystem& fs, std::string_view section, QWidget& window) {
    IniPlacement p;
    if (!engine::ReadIniPlacement(fs, section, p)) return;
    switch (p.state & 0xFF) {
        case IniPlacement::kMinimized:
            window.setWindowState(Qt::WindowMinimized);
            return;
        case IniPlacement::kMaximized:
            window.setWindowState(Qt::WindowMaximized);
            return;
        default:
            break;
    }
    if (!p.hasPosition) return;
    window.move(p.left, p.top);
    if (p.width > 0 && p.height > 0) window.resize(p.width, p.height);
}

void WriteWindowPlacement(platform::FileSystem& fs, std::string_view section,
                          const QWidget& window) {
    IniPlacement p;
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized) {
        p.state = IniPlacement::kMinimized;
    } else if (state & Qt::WindowMaximized) {
        p.state = IniPlacement::kMaximized;
    } else {
        p.state = IniPlacement::kNormal;
        p.hasPosition = true;
        p.top = window.y();
        p.left = window.x();
        p.width = window.width();
        p.height = window.height();
    }
    engine::WriteIniPlacement(fs, section, p);
}

}  // namespace brenvik::ide
