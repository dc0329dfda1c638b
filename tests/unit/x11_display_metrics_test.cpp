// The logical resolution read from the X resource database text (RESOURCE_MANAGER).
#include <gtest/gtest.h>

#include "platform/x11/x11_display_metrics.h"

namespace brenvik::platform::x11 {
namespace {

TEST(X11DisplayMetrics, XftDpiFromTheResourceDatabase) {
    struct Case {
        const char* resources;
        int dpi;  // 0: none given
    };
    const Case cases[] = {
        {"Xft.dpi:\t144\n", 144},
        {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
        {"Xft.dpi: 96", 96},         // no line feed at the end
        {"Xft.dpi:\t120.4\n", 120},  // fractions are rounded
        {"Xft.dpi:\t120.5\n", 121},
        {"Xft.dpi:\n", 0},  // no value
        {"Xft.dpi:\tlarge\n", 0},
        {"Xft.dpi:\t-96\n", 0},
        {"Xft.dpix:\t144\n", 0},  // another resource
        {"*.dpi:\t144\n", 0},
        {"", 0},
        {nullptr, 0},  // no database at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X11DisplayMetrics::XftDpi(c.resources), c.dpi)
            << (c.resources != nullptr ? c.resources : "(null)");
    }
}

}  // namespace
}  // namespace brenvik::platform::x11
