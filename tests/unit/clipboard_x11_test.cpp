// The X11 clipboard without a display: every call fails at once, and the end of the object
// does not wait for anything. (With a display it is tested in tests/system/programs.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_clipboard.h"
#include "tests/support/unserved_display.h"

namespace brenvik::platform {
namespace {

class SavedDisplay {
  public:
    explicit SavedDisplay(const char* value) {
        if (const char* d = std::getenv("DISPLAY")) old_ = d;
        if (value != nullptr) {
            setenv("DISPLAY", value, 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    ~SavedDisplay() {
        if (old_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", old_.c_str(), 1);
        }
    }

  private:
    std::string old_;
};

TEST(X11Clipboard, WithoutADisplayEveryCallFails) {
    // No display named, and one named that no server serves.
    const brenvik::testing::UnservedDisplay unserved;
    for (const char* display : {static_cast<const char*>(nullptr), unserved.name().c_str()}) {
        SavedDisplay saved(display);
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
