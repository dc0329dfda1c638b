// Sounds through libcanberra: sound files (WAV, Ogg Vorbis) and the events of the freedesktop
// sound theme.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

struct ca_context;
struct ca_proplist;

namespace brenvik::platform {

// The sound-theme events to try, in order, for a name that is not a file (its last path
// component counts): the Windows system sound names ("SystemAsterisk", "SystemExclamation", ...,
// in any case) map to their nearest events; any other name is tried as an event of its own name
// in lower case and then as the default sound, the bell. Nothing for an empty name.
std::vector<std::string> SoundEventsFor(std::string_view name);

class CanberraSound final : public Sound {
  public:
    CanberraSound() = default;
    // A sound that still plays is given a few seconds to end, so that a script whose last line
    // starts one is still heard.
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    bool play(const std::string& name, bool wait) override;
    // The bell event, without waiting; it does not end a sound that PLAY started.
    bool beep() override;

  private:
    static void Finished(ca_context* c, std::uint32_t id, int error, void* self);

    // The context, made and opened on first use; null when there is no sound system.
    ca_context* context();
    // Plays with the properties of p under a new id; returns the libcanberra result.
    int start(ca_proplist* p, bool beep, std::uint32_t& id);
    void waitUntilFinished(std::uint32_t id, int maxMs);

    ca_context* context_ = nullptr;
    bool unavailable_ = false;
    std::uint32_t nextId_ = 1;
    std::uint32_t playing_ = 0;  // the id of the last sound PLAY started, 0 for none
    std::uint32_t beeping_ = 0;

    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    std::set<std::uint32_t> finished_;
};

}  // namespace brenvik::platform
