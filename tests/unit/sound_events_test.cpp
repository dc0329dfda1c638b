// The event sounds tried for a name that is not a sound file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canberra/canberra_sound.h"

namespace brenvik::platform {
namespace {

TEST(SoundEvents, WindowsNamesMapToTheNearestEventsOthersFallBackToTheBell) {
    using Events = std::vector<std::string>;
    const struct {
        std::string name;
        Events events;
    } cases[] = {
        {"SystemAsterisk", {"dialog-information"}},
        {"SYSTEMEXCLAMATION", {"dialog-warning"}},
        {"systemhand", {"dialog-error"}},
        {"SystemQuestion", {"dialog-question", "window-question"}},
        {"SystemDefault", {"bell"}},
        {"SystemStart", {"desktop-login", "service-login"}},
        {"SystemExit", {"desktop-logout", "service-logout"}},
        {"MailBeep", {"message-new-email", "message"}},
        // The last component of a path counts, with either separator.
        {"/home/ann/scripts/SystemHand", {"dialog-error"}},
        {"C:\\WINDOWS\\SystemAsterisk", {"dialog-information"}},
        // A freedesktop name plays as itself, the default sound after it.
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
