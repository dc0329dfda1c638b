// Sounds: sound files, the desktop's named event sounds, and the bell.
#pragma once

#include <string>

namespace brenvik::platform {

class Sound {
  public:
    virtual ~Sound() = default;

    // Plays name: the sound file at that host path when one exists, else the desktop's event
    // sound nearest to the name (its last path component). A new sound ends the one still
    // playing. With wait, returns once the sound has ended; else returns as it starts. An empty
    // name only ends the sound that plays. False when nothing plays (no sound device, no such
    // sound, a file that cannot be decoded).
    virtual bool play(const std::string& name, bool wait) = 0;

    // The bell; false when it cannot sound.
    virtual bool beep() = 0;
};

}  // namespace brenvik::platform
