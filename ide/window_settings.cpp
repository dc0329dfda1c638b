/*
 * Translates between the settings file's placement and font records and Qt's windows and fonts. On
 * reading, a stored rectangle passes through OntoScreens before it reaches the window, so a place
 * on a screen that is gone is corrected. The read and write functions mirror each other and must
 * agree on what each field means.
 */
#include "ide/window_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    // The available area leaves out space reserved by panels and docks, so a window is not moved
    // beneath them where the platform reports it.
    for (const QScreen* s : QGuiApplication::screens())
        areas << s->availableGeometry();
    return areas;
}

// Squared distance between the centres of two rectangles.
long long Distance(const QRect& a, const QRect& b) {
    const long long dx = a.center().x() - b.center().x();
    const long long dy = a.center().y() - b.center().y();
    return dx * dx + dy * dy;
}

}  // namespace

QRect OntoScreens(const QRect& window, const QList<QRect>& screens) {
    if (screens.isEmpty()) return window;
    for (const QRect& s : screens) {
        // Any overlap is enough: a window with just a corner on a screen keeps its place and size.
        if (s.intersects(window)) return window;
    }
    const QRect* nearest = &screens.front();
    for (const QRect& s : screens) {
        // The strict comparison keeps the earlier screen when two are equally near.
        if (Distance(s, window) < Distance(*nearest, window)) nearest = &s;
    }
    QRect moved = window;
    // Shrinking comes before clamping: a window wider than the screen would put clamp's upper
    // bound below its lower one.
    moved.setWidth(std::min(window.width(), nearest->width()));
    moved.setHeight(std::min(window.height(), nearest->height()));
    // QRect::right() is left + width - 1, hence the + 1. For a screen 1920 wide at 0 and a window
    // 400 wide at 2500, the limit is 1919 - 400 + 1 = 1520, and the window moves there.
    const int left =
        std::clamp(window.left(), nearest->left(), nearest->right() - moved.width() + 1);
    const int top =
        std::clamp(window.top(), nearest->top(), nearest->bottom() - moved.height() + 1);
    moved.moveTo(left, top);
    return moved;
}

bool ReadWindowPlacement(platform::FileSystem& fs, std::string_view section, QWidget& window) {
    engine::IniPlacement p;
    if (!engine::ReadIniPlacement(fs, section, p)) return false;
    if (p.state == engine::IniPlacement::kMinimized) {
        window.setWindowState(Qt::WindowMinimized);
    } else if (p.state == engine::IniPlacement::kMaximized) {
        window.setWindowState(Qt::WindowMaximized);
    }
    // A record may hold a state alone; the window then keeps the size and place it already has.
    if (!p.hasPosition) return true;
    // At least 1 pixel each way, since an empty rectangle would meet no screen.
    const QRect stored(p.left, p.top, std::max(p.width, 1), std::max(p.height, 1));
    const QRect placed = OntoScreens(stored, ScreenAreas());
    window.move(placed.topLeft());
    window.resize(placed.size());
    return true;
}

void WriteWindowPlacement(platform::FileSystem& fs, std::string_view section, const QWidget& w) {
    engine::IniPlacement p;
    // Tested first, because a maximized window that is then minimized can report both states.
    if (w.isMinimized()) {
        p.state = engine::IniPlacement::kMinimized;
    } else if (w.isMaximized()) {
        p.state = engine::IniPlacement::kMaximized;
    }
    // Only a normal window's current geometry counts as its normal place; the fields below are
    // filled in either case.
    p.hasPosition = p.state == engine::IniPlacement::kNormal;
    // x and y include the frame while width and height do not, matching move and resize in
    // ReadWindowPlacement.
    p.top = w.y();
    p.left = w.x();
    p.width = w.width();
    p.height = w.height();
    engine::WriteIniPlacement(fs, section, p);
}

QFont FontFromIni(const engine::IniFont& record, QColor& color) {
    QFont font(platform::ToQString(record.name));
    // A size of zero or less is no valid point size; the font then keeps its default.
    if (record.size > 0) font.setPointSize(record.size);
    font.setBold((record.style & engine::IniFont::kBold) != 0);
    font.setItalic((record.style & engine::IniFont::kItalic) != 0);
    font.setUnderline((record.style & engine::IniFont::kUnderline) != 0);
    font.setStrikeOut((record.style & engine::IniFont::kStrikeout) != 0);
    // Red is the lowest byte and blue the third: 0xFF8000 gives red 0, green 128, blue 255. The
    // top byte is ignored.
    const auto rgb = static_cast<std::uint32_t>(record.color);
    color = QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                   static_cast<int>((rgb >> 16) & 0xFF));
    return font;
}

engine::IniFont IniFromFont(const QFont& font, const QColor& color) {
    engine::IniFont record;
    record.name = platform::ToUtf8(font.family());
    // pointSize() is -1 for a font sized in pixels; 10 is stored instead.
    record.size = font.pointSize() > 0 ? font.pointSize() : 10;
    // Red 255, green 128, blue 0 packs to 0x0080FF. Alpha is not kept.
    record.color = static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                             (static_cast<std::uint32_t>(color.green()) << 8) |
                                             (static_cast<std::uint32_t>(color.blue()) << 16));
    int style = 0;
    if (font.bold()) style |= engine::IniFont::kBold;
    if (font.italic()) style |= engine::IniFont::kItalic;
    if (font.underline()) style |= engine::IniFont::kUnderline;
    if (font.strikeOut()) style |= engine::IniFont::kStrikeout;
    record.style = style;
    return record;
}

}  // namespace brenvik::ide
