// Sounds through libcanberra on ALSA, with the sound output sent to a file by ALSA's file plugin
// (configured in the $HOME/.asoundrc of a temporary home): a WAV file's samples arrive as they
// are, event names play the theme's sounds, and a missing sound card fails at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/canberra/canberra_sound.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"

namespace brenvik::platform {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A mono 16-bit WAV file of the samples.
std::string Wav(const std::string& samples, std::uint32_t rate) {
    std::string w = "RIFF";
    Put32(w, static_cast<std::uint32_t>(36 + samples.size()));
    w += "WAVEfmt ";
    Put32(w, 16);
    Put16(w, 1);  // PCM
    Put16(w, 1);  // mono
    Put32(w, rate);
    Put32(w, rate * 2);
    Put16(w, 2);
    Put16(w, 16);
    w += "data";
    Put32(w, static_cast<std::uint32_t>(samples.size()));
    return w + samples;
}

class CanberraSoundTest : public ::testing::Test {
  protected:
    void SetUp() override { home_.set("HOME", dir_.c_str()); }

    // ALSA's default output: the file out.
    void OutputTo(const fs::path& out) {
        std::ofstream(dir_ / ".asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                                          << "  file \"" << out.string() << "\"\n"
                                          << "  format \"raw\"\n}\n";
    }
    // ALSA's default output: a sound card that does not exist, as on a machine without sound.
    // (A file output whose file cannot be written is no test of this: ALSA then plays to its
    // null slave and only reports the failed writes.)
    void NoOutput() {
        std::ofstream(dir_ / ".asoundrc") << "pcm.!default {\n  type hw\n  card 99\n}\n";
    }

    testing::TempDir tmp_{"brenvik-sound"};
    fs::path dir_ = tmp_.path();
    testing::ScopedEnv home_;
};

TEST_F(CanberraSoundTest, SoundFilesEventsAndTheBellReachTheOutput) {
    const fs::path out = dir_ / "out.raw";
    OutputTo(out);
    std::string samples;
    for (int i = 0; i < 4000; ++i)
        Put16(samples, static_cast<std::uint16_t>(i * 37));
    std::ofstream(dir_ / "tone.wav", std::ios::binary) << Wav(samples, 8000);

    CanberraSound sound;
    ASSERT_TRUE(sound.play((dir_ / "tone.wav").string(), true));
    // Played to its end before play returned: every sample, unchanged.
    EXPECT_EQ(ReadFile(out), samples);

    struct Case {
        std::string name;
        bool plays;
    };
    const Case cases[] = {
        {"SystemExclamation", true},           // a Windows name: the theme's dialog-warning
        {"/scripts/systemhand", true},         // a path that is not a file: its last part
        {"no-such-sound.wav", true},           // an unknown name: the default sound
        {"", false},                           // only ends what plays
        {(dir_ / "bad.wav").string(), false},  // a file that is no sound
    };
    std::ofstream(dir_ / "bad.wav") << "not a sound";
    for (const Case& c : cases) {
        fs::remove(out);
        EXPECT_EQ(sound.play(c.name, true), c.plays) << c.name;
        EXPECT_EQ(fs::exists(out) && fs::file_size(out) > 0, c.plays) << c.name;
    }
    fs::remove(out);
    EXPECT_TRUE(sound.beep());
}

// Names that are not files play the events of the sound theme (the system's freedesktop theme)
// that they stand for: each sounds exactly like the event itself, and unlike the bell.
TEST_F(CanberraSoundTest, EventNamesSoundLikeTheEventsTheyStandFor) {
    const fs::path out = dir_ / "out.raw";
    OutputTo(out);
    CanberraSound sound;
    const auto played = [&](const std::string& name) {
        fs::remove(out);
        EXPECT_TRUE(sound.play(name, true)) << name;
        return ReadFile(out);
    };
    const std::string bell = played("bell");
    ASSERT_FALSE(bell.empty());
    const struct {
        std::string name;
        std::string event;
    } cases[] = {
        {"SystemExclamation", "dialog-warning"},
        {"C:\\WINDOWS\\SYSTEMHAND", "dialog-error"},
        {"systemasterisk", "dialog-information"},
        {"MailBeep", "message"},  // the theme has no message-new-email: the next event
        {"SystemStart", "service-login"},
    };
    for (const auto& c : cases) {
        const std::string event = played(c.event);
        ASSERT_FALSE(event.empty()) << c.event;
        EXPECT_NE(event, bell) << c.event;
        EXPECT_EQ(played(c.name), event) << c.name << " sounds like " << c.event;
    }
    EXPECT_EQ(played("no-such-event"), bell);
}

TEST_F(CanberraSoundTest, WithoutAnOutputNothingPlays) {
    NoOutput();
    std::ofstream(dir_ / "tone.wav", std::ios::binary) << Wav(std::string(200, '\0'), 8000);
    CanberraSound sound;
    EXPECT_FALSE(sound.play((dir_ / "tone.wav").string(), true));
    EXPECT_FALSE(sound.play("SystemAsterisk", false));
    EXPECT_FALSE(sound.beep());
}

}  // namespace
}  // namespace brenvik::platform
