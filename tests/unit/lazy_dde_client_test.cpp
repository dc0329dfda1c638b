// vlt's DDE client loads the real one from its module on the first call, and fails cleanly
// when the module is not there.
#include "platform/linux/lazy_dde_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace brenvik::platform {
namespace {

bool Loaded(const char* path) {
    void* module = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) return false;
    ::dlclose(module);  // only the count RTLD_NOLOAD added
    return true;
}

TEST(LazyDdeClient, LoadsTheModuleOnTheFirstCallOnly) {
    LazyDdeClient dde(BRENVIK_DDE_MODULE);
    dde.disconnect();  // no conversation yet: nothing to load for it
    EXPECT_FALSE(Loaded(BRENVIK_DDE_MODULE));
    std::string data = "kept";
    // Without a server (and perhaps without a bus) the call fails, but the module is there.
    EXPECT_FALSE(dde.request("Topics", data));
    EXPECT_TRUE(Loaded(BRENVIK_DDE_MODULE));
    dde.disconnect();
}

TEST(LazyDdeClient, WithoutItsModuleEveryCallFailsAndSaysSoOnce) {
    LazyDdeClient dde("/nonexistent/libbrenvik_dde_module.so");
    std::string data;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(dde.connect("Service", "Topic"));
    EXPECT_FALSE(dde.request("Item", data));
    EXPECT_FALSE(dde.poke("Item", "data"));
    EXPECT_FALSE(dde.execute("[cmd]"));
    dde.disconnect();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string what = "DDE is not available";
    ASSERT_NE(err.find(what), std::string::npos) << err;
    EXPECT_EQ(err.find(what, err.find(what) + 1), std::string::npos) << err;
}

}  // namespace
}  // namespace brenvik::platform
