// Starting programs and opening or printing documents.
//
// A program is started without a shell: it receives the argument words exactly as given, so
// ";", "$(...)", "|" and "*" reach it as written. The handle of a started program is a number
// above 32 that names it for ProcessMonitor::isRunning; it is not the process id, which may be 32
// or less (in a PID namespace) and is used again once the process has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenvik::platform {

enum class LaunchOperation : std::uint8_t {
    kOpen,   // run a program, or open a document or URL with the desktop's program for it
    kPrint,  // print a document
};

// How the first window of the started program is to be shown (the window system's codes).
enum class ShowCommand : int {
    kHide = 0,
    kShowMinimized = 2,
    kShowMaximized = 3,
    kShow = 5,
};

// Why a start failed.
enum class LaunchError : std::uint8_t {
    kNone,
    kNotFound,      // no such file, and no program of that name on the search path
    kNotPermitted,  // the file may not be run or read
    kNoHandler,     // the program that opens or prints documents is missing
    kStartFailed,   // the process could not be made
};

struct LaunchResult {
    bool started = false;
    std::uint32_t handle = 0;  // above 32, when started
    std::uint32_t pid = 0;     // the process id, when started
    LaunchError error = LaunchError::kNone;
};

class ProgramLauncher {
  public:
    // Told of every program started: its process id and the show command it was started with.
    // The window layer sets it to apply the show command to the first window the process maps.
    using StartedHook = std::function<void(std::uint32_t pid, ShowCommand show)>;

    virtual ~ProgramLauncher() = default;

    // Starts file (UTF-8 host path, program name or URL) with the argument words. kOpen runs an
    // executable file, or a program found on the search path when file has no "/"; anything else
    // that exists (a document, a directory) or looks like a URL is opened by the desktop, and the
    // words are not used. kPrint prints the document file and does not use the words either.
    // Returns at once; the program runs on by itself.
    virtual LaunchResult start(LaunchOperation operation, const std::string& file,
                               const std::vector<std::string>& words, ShowCommand show) = 0;

    void setStartedHook(StartedHook hook) { startedHook_ = std::move(hook); }

  protected:
    // Implementations call this after each successful start.
    void reportStarted(std::uint32_t pid, ShowCommand show) {
        if (startedHook_) startedHook_(pid, show);
    }

  private:
    StartedHook startedHook_;
};

// Whether text names a URL rather than a file: a scheme of two or more letters, digits, "+",
// "-" or "." beginning with a letter, then ":" (a single letter and ":" is a drive).
inline bool LooksLikeUrl(std::string_view text) {
    std::size_t i = 0;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !letter(text[0])) return false;
    while (i < text.size() && (letter(text[i]) || (text[i] >= '0' && text[i] <= '9') ||
                               text[i] == '+' || text[i] == '-' || text[i] == '.')) {
        ++i;
    }
    return i >= 2 && i + 1 < text.size() && text[i] == ':';
}

}  // namespace brenvik::platform
