// vlt's DDE client, sound and accessibility tree load the real services from their modules on
// first use, and fail cleanly when a module is not there.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/lazy_accessibility.h"
#include "platform/linux/lazy_dde_client.h"
#include "platform/linux/lazy_dialog_toolkit.h"
#include "platform/linux/lazy_sound.h"
#include "tests/support/scoped_env.h"

namespace brenvik::platform {
namespace {

bool Loaded(const char* path) {
    void* module = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) return false;
    ::dlclose(module);  // only the count RTLD_NOLOAD added
    return true;
}

// How often text occurs in s.
int Occurrences(const std::string& s, const std::string& text) {
    int n = 0;
    for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1))
        ++n;
    return n;
}

TEST(ModuleServices, DdeLoadsItsModuleOnTheFirstCallOnly) {
    LazyDdeClient dde(BRENVIK_DDE_MODULE);
    dde.disconnect();  // no conversation yet: nothing to load for it
    EXPECT_FALSE(Loaded(BRENVIK_DDE_MODULE));
    std::string data = "kept";
    // Without a server (and perhaps without a bus) the call fails, but the module is there.
    EXPECT_FALSE(dde.request("Topics", data));
    EXPECT_TRUE(Loaded(BRENVIK_DDE_MODULE));
    dde.disconnect();
}

TEST(ModuleServices, SoundLoadsItsModuleOnTheFirstSound) {
    {
        LazySound sound(BRENVIK_SOUND_MODULE);
        EXPECT_FALSE(Loaded(BRENVIK_SOUND_MODULE));
    }
    EXPECT_FALSE(Loaded(BRENVIK_SOUND_MODULE));
    LazySound sound(BRENVIK_SOUND_MODULE);
    sound.play("", false);  // ends what plays: there may be no sound device to play on
    EXPECT_TRUE(Loaded(BRENVIK_SOUND_MODULE));
}

// What a dialog reports to; nothing happens here.
struct NoEvents final : DialogWindowEvents {
    void buttonClicked(int) override {}
    void menuClicked(int) override {}
    void pictureClicked(int, MouseButton, int, int) override {}
    void filesDropped(const std::vector<std::string>&) override {}
    void closing() override {}
    void resized() override {}
};

TEST(ModuleServices, DialogsWithoutADisplayMakeNoWindowAndSaySoOnce) {
    // No display and no platform chosen: the module makes no toolkit, Qt is not started.
    testing::ScopedEnv env;
    env.unset("DISPLAY");
    env.unset("QT_QPA_PLATFORM");
    std::FILE* err = std::tmpfile();
    int pumps = 0;
    {
        LazyDialogToolkit dialogs(BRENVIK_DIALOG_MODULE, err,
                                  [&](std::function<void()>) { ++pumps; });
        EXPECT_FALSE(Loaded(BRENVIK_DIALOG_MODULE));
        NoEvents events;
        EXPECT_EQ(dialogs.createWindow(events), nullptr);
        EXPECT_EQ(dialogs.createWindow(events), nullptr);
        EXPECT_EQ(dialogs.pixelsPerInch(), 96);
        dialogs.cursor().set(Cursor::Shape::kHourglass);  // no window: nothing to change
        EXPECT_EQ(dialogs.cursor().shape(), Cursor::Shape::kHourglass);
    }
    EXPECT_EQ(pumps, 0);
    std::rewind(err);
    std::string said;
    for (int c; (c = std::fgetc(err)) != EOF;)
        said.push_back(static_cast<char>(c));
    std::fclose(err);
    EXPECT_EQ(Occurrences(said, "no display available"), 1) << said;
}

TEST(ModuleServices, AccessibilityLoadsItsModuleOnTheFirstLookup) {
    // A session bus that cannot be reached: nothing of the user's own session is touched.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = bus != nullptr ? bus : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    LazyAccessibility accessibility(BRENVIK_ACCESSIBILITY_MODULE);
    EXPECT_FALSE(Loaded(BRENVIK_ACCESSIBILITY_MODULE));
    platform::WindowQuery any;
    any.frame = [](std::string_view) { return true; };
    any.timeoutMs = 2000;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(accessibility.openWindow(any), nullptr);
    EXPECT_EQ(accessibility.openWindow(any), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Loaded(BRENVIK_ACCESSIBILITY_MODULE));
    EXPECT_EQ(Occurrences(err, "no accessibility bus"), 1) << err;
    if (saved.empty()) {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    }
}

TEST(ModuleServices, WithoutTheirModulesEveryCallFailsAndSaysSoOnce) {
    LazyDdeClient dde("/nonexistent/libbrenvik_dde_module.so");
    LazySound sound("/nonexistent/libbrenvik_sound_module.so");
    LazyAccessibility accessibility("/nonexistent/libbrenvik_accessibility_module.so");
    std::string data;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(dde.connect("Service", "Topic"));
    EXPECT_FALSE(dde.request("Item", data));
    EXPECT_FALSE(dde.poke("Item", "data"));
    EXPECT_FALSE(dde.execute("[cmd]"));
    dde.disconnect();
    EXPECT_FALSE(sound.play("SystemAsterisk", false));
    EXPECT_FALSE(sound.beep());
    platform::WindowQuery any;
    any.frame = [](std::string_view) { return true; };
    any.timeoutMs = 2000;
    EXPECT_EQ(accessibility.openWindow(any), nullptr);
    EXPECT_EQ(accessibility.openWindow(any), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(err, "DDE is not available"), 1) << err;
    EXPECT_EQ(Occurrences(err, "sound is not available"), 1) << err;
    EXPECT_EQ(Occurrences(err, "accessibility is not available"), 1) << err;
}

}  // namespace
}  // namespace brenvik::platform
