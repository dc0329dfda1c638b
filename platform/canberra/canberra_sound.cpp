#include "platform/canberra/canberra_sound.h"

#include <canberra.h>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string_view>

namespace brenvik::platform {
namespace {

// How long the end of the program waits for a sound that still plays.
constexpr int kEndOfProgramWaitMs = 5000;
// How often a synchronous play looks whether libcanberra still plays the sound, should its
// notification never come.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
// Waiting without a bound: a synchronous sound plays to its end, however long it is.
constexpr int kForever = -1;

struct WindowsSound {
    std::string_view name;  // lower case
    std::vector<std::string> events;
};

const std::vector<WindowsSound>& WindowsSounds() {
    static const std::vector<WindowsSound> table{
        {"systemasterisk", {"dialog-information"}},
        {"systemexclamation", {"dialog-warning"}},
        {"systemhand", {"dialog-error"}},
        {"systemquestion", {"dialog-question", "window-question"}},
        {"systemdefault", {"bell"}},
        {".default", {"bell"}},
        {"systemstart", {"desktop-login", "service-login"}},
        {"systemexit", {"desktop-logout", "service-logout"}},
        {"mailbeep", {"message-new-email", "message"}},
        {"systemnotification", {"message"}},
        {"deviceconnect", {"device-added"}},
        {"devicedisconnect", {"device-removed"}},
        {"emptyrecyclebin", {"trash-empty"}},
        {"criticalbatteryalarm", {"battery-caution"}},
    };
    return table;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// ALSA reports every failure on standard error as well ("cannot find card '0'" on a machine
// without sound), which would mix with a script's own output in a terminal. The library is
// loaded here (and kept) to silence it before libcanberra's ALSA backend uses it; a machine
// without ALSA has nothing to silence.
void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(IgnoreAlsaReport);
    }
}

// libcanberra plays every sound on a thread of its own, inside the backend module it loaded (the
// ALSA one, say). ca_context_destroy unloads that module as soon as the last player thread has
// reported itself done, a few instructions before the thread has left the module's code, which
// then runs on in unmapped memory and crashes the program. A reference of our own on each
// loaded libcanberra module keeps it mapped until the process ends.
int KeepCanberraModule(dl_phdr_info* info, std::size_t, void*) {
    const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
    if (path.find("/libcanberra-") != std::string_view::npos) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

void KeepCanberraModules() {
    dl_iterate_phdr(KeepCanberraModule, nullptr);
}

}  // namespace

std::vector<std::string> SoundEventsFor(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::string base = Lower(slash == std::string_view::npos ? name : name.substr(slash + 1));
    if (base.empty()) return {};
    for (const WindowsSound& s : WindowsSounds()) {
        if (s.name == base) return s.events;
    }
    if (base == "bell") return {"bell"};
    return {base, "bell"};
}

CanberraSound::~CanberraSound() {
    if (context_ == nullptr) return;
    if (playing_ != 0) waitUntilFinished(playing_, kEndOfProgramWaitMs);
    if (beeping_ != 0) waitUntilFinished(beeping_, kEndOfProgramWaitMs);
    // Cancels what still plays and returns once libcanberra's threads have ended: no
    // notification comes after it.
    ca_context_destroy(context_);
}

void CanberraSound::Finished(ca_context*, std::uint32_t id, int, void* self) {
    auto* sound = static_cast<CanberraSound*>(self);
    {
        std::lock_guard<std::mutex> lock(sound->mutex_);
        sound->finished_.insert(id);
    }
    sound->finishedChanged_.notify_all();
}

ca_context* CanberraSound::context() {
    if (context_ != nullptr || unavailable_) return context_;
    SilenceAlsa();
    ca_context* c = nullptr;
    if (ca_context_create(&c) != CA_SUCCESS) {
        unavailable_ = true;
        return nullptr;
    }
    ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Brenvik", CA_PROP_APPLICATION_ID,
                            "org.brenvik.Brenvik", nullptr);
    if (ca_context_open(c) != CA_SUCCESS) {
        ca_context_destroy(c);
        unavailable_ = true;
        return nullptr;
    }
    KeepCanberraModules();
    context_ = c;
    return context_;
}

int CanberraSound::start(ca_proplist* p, bool beep, std::uint32_t& id) {
    id = nextId_++;
    // The thread that plays the sound starts with the signal mask of this one: with every signal
    // blocked it is never interrupted by one (the end of a program that RUN started, say). An
    // interrupted write to the sound output comes back short, and ALSA's file and pipe outputs
    // do not write the rest: the program would stop on a failed assertion inside ALSA.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    const bool masked = pthread_sigmask(SIG_SETMASK, &all, &old) == 0;
    const int result = ca_context_play_full(context_, id, p, &CanberraSound::Finished, this);
    if (masked) pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (result == CA_SUCCESS) {
        (beep ? beeping_ : playing_) = id;
    }
    return result;
}

void CanberraSound::waitUntilFinished(std::uint32_t id, int maxMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    std::unique_lock<std::mutex> lock(mutex_);
    while (finished_.count(id) == 0) {
        if (maxMs != kForever && std::chrono::steady_clock::now() >= end) return;
        if (finishedChanged_.wait_for(lock, kPollInterval, [&] { return finished_.count(id); })) {
            break;
        }
        lock.unlock();
        int playing = 1;
        const bool known = ca_context_playing(context_, id, &playing) == CA_SUCCESS;
        lock.lock();
        if (known && playing == 0 && finished_.count(id) == 0) {
            // Ended without a word: give the notification one more interval, then go on.
            finishedChanged_.wait_for(lock, kPollInterval, [&] { return finished_.count(id); });
            break;
        }
    }
    finished_.erase(id);
}

bool CanberraSound::play(const std::string& name, bool wait) {
    if (context() == nullptr) return false;
    if (playing_ != 0) {
        // One sound at a time: a new one, or an empty name, ends the one that plays.
        ca_context_cancel(context_, playing_);
        waitUntilFinished(playing_, kEndOfProgramWaitMs);
        playing_ = 0;
    }
    std::vector<std::string> events;
    const bool file = IsRegularFile(name);
    if (!file) events = SoundEventsFor(name);
    if (!file && events.empty()) return false;

    ca_proplist* p = nullptr;
    if (ca_proplist_create(&p) != CA_SUCCESS) return false;
    int result = CA_ERROR_NOTFOUND;
    std::uint32_t id = 0;
    if (file) {
        ca_proplist_sets(p, CA_PROP_MEDIA_FILENAME, name.c_str());
        ca_proplist_sets(p, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
        result = start(p, false, id);
    } else {
        for (const std::string& event : events) {
            ca_proplist_sets(p, CA_PROP_EVENT_ID, event.c_str());
            result = start(p, false, id);
            if (result != CA_ERROR_NOTFOUND) break;
        }
    }
    ca_proplist_destroy(p);
    if (result != CA_SUCCESS) return false;
    if (wait) {
        waitUntilFinished(id, kForever);
        playing_ = 0;
    }
    return true;
}

bool CanberraSound::beep() {
    if (context() == nullptr) return false;
    if (beeping_ != 0) {
        ca_context_cancel(context_, beeping_);
        waitUntilFinished(beeping_, kEndOfProgramWaitMs);
        beeping_ = 0;
    }
    ca_proplist* p = nullptr;
    if (ca_proplist_create(&p) != CA_SUCCESS) return false;
    ca_proplist_sets(p, CA_PROP_EVENT_ID, "bell");
    std::uint32_t id = 0;
    const int result = start(p, true, id);
    ca_proplist_destroy(p);
    return result == CA_SUCCESS;
}

}  // namespace brenvik::platform
