// The script's message boxes in the environment: while one is open, the Stop key (Ctrl+F2)
// closes it and stops the run, which would otherwise wait for the box and run on to the next
// line (the box keeps the rest of the environment from the keyboard and the mouse).
#pragma once

#include <functional>

#include "platform/message_box.h"

namespace brenvik::ide {

class StoppableMessageBox final : public platform::MessageBox {
  public:
    // boxes shows the boxes; stop asks the run to stop.
    StoppableMessageBox(platform::MessageBox& boxes, std::function<void()> stop)
        : boxes_(boxes), stop_(std::move(stop)) {}

    // The box's answer; Cancel's (the Escape answer) when Stop closed it.
    int show(std::string_view text, std::string_view caption, int style) override;

  private:
    platform::MessageBox& boxes_;
    std::function<void()> stop_;
};

}  // namespace brenvik::ide
