// The desktop's clipboard on Wayland compositors that offer zwlr_data_control_manager_v1 (wlroots
// ones): read and set without a window of this program's own having the focus.
//
// As on X11 the clipboard's text stays with the program that set it: a thread with a connection
// of its own serves other programs' requests for it while the program runs, and when the object
// goes the text is handed to a keeper, a small process that serves it until another program takes
// the clipboard.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace brenvik::platform::wayland {

class WaylandClipboard final : public Clipboard {
  public:
    // Starts the process that keeps serving the text after the program; it returns once that
    // process holds the clipboard (or has failed to).
    using Keeper = std::function<void(const std::string& text)>;
    // missing gets one line when the compositor offers no clipboard control.
    explicit WaylandClipboard(Keeper keeper = {},
                              std::function<void(const std::string& line)> missing = {});
    ~WaylandClipboard() override;
    WaylandClipboard(const WaylandClipboard&) = delete;
    WaylandClipboard& operator=(const WaylandClipboard&) = delete;

    // The text as text/plain;charset=utf-8, else UTF8_STRING, text/plain or TEXT, else STRING
    // (Latin-1, converted). The owner has a second to give it.
    bool readText(std::string& text) override;
    bool setText(std::string_view utf8) override;
    // Takes the clipboard with nothing on it.
    bool clear() override;

    // The keeper's work: takes the clipboard with text, writes a byte to readyFd (and closes it)
    // once it holds it, and serves it until another program takes it or the compositor goes.
    // Returns the exit status: 0, 69 without a compositor, 1 when the clipboard cannot be had.
    static int Serve(const std::string& text, int readyFd);

  private:
    class Worker;
    Worker* worker();

    Keeper keeper_;
    std::function<void(const std::string&)> missing_;
    std::unique_ptr<Worker> worker_;
    bool unavailable_ = false;
};

}  // namespace brenvik::platform::wayland
