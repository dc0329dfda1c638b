/*
 * Plays through a service that its module makes at the first play or beep; without one, both
 * return false and the load is not retried.
 */
#include "platform/linux/lazy_sound.h"

#include "platform/linux/module_entries.h"

namespace brenvik::platform {

LazySound::LazySound(std::string modulePath)
    : sound_(std::move(modulePath), BRENVIK_SOUND_MODULE_ENTRY_NAME, "sound") {}

bool LazySound::play(const std::string& name, bool wait) {
    Sound* s = sound_.get();
    return s != nullptr && s->play(name, wait);
}

bool LazySound::beep() {
    Sound* s = sound_.get();
    return s != nullptr && s->beep();
}

}  // namespace brenvik::platform
