// Which window system a session is, from its environment; and the desktop's size over its
// Wayland outputs.
#include <gtest/gtest.h>

#include "platform/linux/desktop_session.h"
#include "platform/wayland/wayland_display_metrics.h"

namespace brenvik::platform {
namespace {

TEST(DesktopSession, ChosenFromTheEnvironment) {
    const struct {
        const char* wayland;
        const char* display;
        const char* type;
        DesktopSession session;
        bool compositorThere = true;
    } cases[] = {
        {nullptr, nullptr, nullptr, DesktopSession::kNone},
        {"", "", "wayland", DesktopSession::kNone},
        {nullptr, ":0", "x11", DesktopSession::kX11},
        {"wayland-0", nullptr, nullptr, DesktopSession::kWayland},
        // A Wayland session with XWayland's DISPLAY.
        {"wayland-0", ":0", "wayland", DesktopSession::kWayland},
        // An X session with a compositor nested in it, or one that does not say: X11.
        {"wayland-1", ":0", "x11", DesktopSession::kX11},
        {"wayland-1", ":0", nullptr, DesktopSession::kX11},
        {"wayland-0", "", "tty", DesktopSession::kWayland},
        // A Wayland session whose compositor is gone: XWayland's display where there is one,
        // else still Wayland (whose drivers then say that they cannot connect).
        {"wayland-0", ":0", "wayland", DesktopSession::kX11, false},
        {"wayland-0", nullptr, "wayland", DesktopSession::kWayland, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseDesktopSession(c.wayland, c.display, c.type, c.compositorThere), c.session)
            << (c.wayland ? c.wayland : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.type ? c.type : "-");
    }
}

TEST(DesktopSession, KdeIsAnEntryOfTheCurrentDesktops) {
    const struct {
        const char* current;
        bool kde;
    } cases[] = {
        {nullptr, false}, {"", false},          {"KDE", true},
        {"sway", false},  {"KDE:Plasma", true}, {"X-Foo:KDE", true},
        {"KDEX", false},  {"kde", false},       {"GNOME", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsKdeDesktop(c.current), c.kde) << (c.current ? c.current : "(unset)");
    }
}

TEST(DesktopSession, TheDesktopHoldsEveryOutput) {
    using wayland::DesktopFigures;
    using wayland::OutputRect;
    const struct {
        std::vector<OutputRect> outputs;
        int width;
        int height;
    } cases[] = {
        {{}, 0, 0},
        {{{0, 0, 1280, 1024}}, 1280, 1024},
        // Side by side, the second smaller and lower (logical sizes, as scaled).
        {{{0, 0, 1280, 1024}, {1280, 200, 960, 540}}, 2240, 1024},
        {{{-1920, 0, 1920, 1080}, {0, 0, 1280, 1024}}, 3200, 1080},
        // An output without a size yet takes no room.
        {{{0, 0, 1280, 1024}, {5000, 5000, 0, 0}}, 1280, 1024},
    };
    for (const auto& c : cases) {
        const ScreenFigures f = DesktopFigures(c.outputs);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.pixelsPerInch, c.outputs.empty() ? 0 : 96);
    }
}

}  // namespace
}  // namespace brenvik::platform
