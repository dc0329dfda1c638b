// The desktop's clipboard on X11: the CLIPBOARD selection, for programs without a toolkit of
// their own (vlt).
//
// On X11 the clipboard's text stays with the program that set it: this one answers the requests
// of other programs for as long as it runs, on a thread of its own with its own connection to the
// display, so that a script that waits, plays a sound or runs a program does not keep them
// waiting. When the object goes (at the end of the program) the text is handed to the desktop's
// clipboard manager, where there is one, or else to a keeper: a small process of its own that
// serves the text until another program takes the clipboard (as xclip does), so that it stays
// available.
//
// Without a display every call returns false at once; the display is first contacted when the
// clipboard is first used.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace brenvik::platform {

class X11Clipboard final : public Clipboard {
  public:
    // Starts the process that keeps serving the text when no clipboard manager takes it at the
    // end; it returns once that process holds the clipboard (or has failed to).
    using Keeper = std::function<void(const std::string& text)>;

    explicit X11Clipboard(Keeper keeper = {});
    // Hands the text this program set to the clipboard manager (waiting at most two seconds for
    // it to take the text), or else to the keeper, and closes the connection.
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // The text of the clipboard: UTF8_STRING, else STRING (Latin-1, converted), else TEXT; what
    // the owner gives under another type (an image offered for every target) is no text. The
    // owner has a second to answer.
    bool readText(std::string& text) override;
    bool setText(std::string_view utf8) override;
    // Takes the clipboard and offers nothing on it: the clipboard holds no text.
    bool clear() override;

    // The keeper's work: takes the clipboard with text, writes one byte to readyFd (and closes
    // it) once it holds it, and serves it until another program takes it or the display goes.
    // Returns the exit status: 0, or 69 without a display, 1 when the clipboard cannot be taken.
    static int Serve(const std::string& text, int readyFd);

  private:
    class Worker;
    Worker* worker();

    Keeper keeper_;
    std::unique_ptr<Worker> worker_;
    bool unavailable_ = false;
};

}  // namespace brenvik::platform
