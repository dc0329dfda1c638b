// The event sounds tried for a name that is not a sound file (which events the Windows names
// stand for is shown by playing them, in sound_canberra_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canberra/canberra_sound.h"

namespace brenvik::platform {
namespace {

TEST(SoundEvents, TheLastPartOfANameCountsInAnyCase) {
    for (const char* name :
         {"/home/ann/scripts/SystemHand", "C:\\WINDOWS\\SYSTEMHAND", "systemhand", "SystemHand"}) {
        EXPECT_EQ(SoundEventsFor(name), SoundEventsFor("SystemHand")) << name;
    }
}

TEST(SoundEvents, OtherNamesPlayAsThemselvesThenAsTheBell) {
    using Events = std::vector<std::string>;
    const struct {
        std::string name;
        Events events;
    } cases[] = {
        {"Complete", {"complete", "bell"}},
        {"bell", {"bell"}},
        {"chimes.wav", {"chimes.wav", "bell"}},
        {"SystemAsteriskX", {"systemasteriskx", "bell"}},
        {"", {}},
        {"/home/ann/scripts/", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundEventsFor(c.name), c.events) << c.name;
}

}  // namespace
}  // namespace brenvik::platform
