// The X11 clipboard without a display: every call fails at once, and the end of the object
// does not wait for anything. (With a display it is tested in tests/system/programs.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_clipboard.h"
#include "tests/support/scoped_env.h"
#include "tests/support/unserved_display.h"

namespace brenvik::platform {
namespace {

TEST(X11Clipboard, WithoutADisplayEveryCallFails) {
    // No display named, and one named that no server serves.
    const brenvik::testing::UnservedDisplay unserved;
    for (const char* display : {static_cast<const char*>(nullptr), unserved.name().c_str()}) {
        testing::ScopedEnv saved("DISPLAY", display);
        X11Clipboard clipboard;
        std::string text = "stale";
        EXPECT_FALSE(clipboard.readText(text));
        EXPECT_EQ(text, "");
        EXPECT_FALSE(clipboard.setText("text"));
        EXPECT_FALSE(clipboard.clear());
    }
}

}  // namespace
}  // namespace brenvik::platform
