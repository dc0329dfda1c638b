// Work that must be done even when the program ends at once from a signal handler (a repeated
// Ctrl+C): giving back what this program holds in other processes, such as keys it keeps pressed
// on the X server. Each hook runs inside the signal handler, so it may only do what a signal
// handler may (write to a descriptor opened beforehand, read lock-free atomics).
#pragma once

#include <atomic>

namespace brenvik::platform {

using EmergencyHook = void (*)();

namespace detail {
inline constexpr int kMaxEmergencyHooks = 4;
inline std::atomic<EmergencyHook> g_emergencyHooks[kMaxEmergencyHooks];
static_assert(std::atomic<EmergencyHook>::is_always_lock_free);
}  // namespace detail

// Adds hook once (a second call with the same hook changes nothing); false when all places are
// taken.
inline bool AddEmergencyHook(EmergencyHook hook) {
    for (auto& slot : detail::g_emergencyHooks) {
        EmergencyHook expected = nullptr;
        if (slot.load() == hook) return true;
        if (slot.compare_exchange_strong(expected, hook)) return true;
    }
    return false;
}

// Runs every hook; called by a signal handler just before it ends the program.
inline void RunEmergencyHooks() {
    for (auto& slot : detail::g_emergencyHooks) {
        if (EmergencyHook hook = slot.load()) hook();
    }
}

}  // namespace brenvik::platform
