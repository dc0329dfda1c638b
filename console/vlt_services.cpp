#include "console/vlt_services.h"

#include <string>

#include "console/clipboard_keeper.h"
#include "platform/linux/program_files.h"
#include "platform/x11/x11_display_loss.h"

namespace brenvik::console {
namespace {

// How often the window system of an open script dialog is served.
constexpr int kDialogPollMs = 10;

}  // namespace

VltServices::VltServices(std::FILE* in, std::FILE* out, std::FILE* err)
    : messageBox(in, out, err, loop.wakeFd()),
      inputBox(in, err, loop.wakeFd()),
      fileDialog(err),
      dde(platform::ModulePath(BRENVIK_DDE_MODULE)),
      sound(platform::ModulePath(BRENVIK_SOUND_MODULE)),
      collation(platform::ModulePath(BRENVIK_COLLATION_MODULE)),
      clipboard(StartClipboardKeeper),
      windows([err](const std::string& why) {
          std::fprintf(err, "vlt: no display available (%s): no window can be found\n",
                       why.c_str());
      }),
      // Dialogs come with their window system, which the loop then serves every 10 ms.
      dialogs(platform::ModulePath(BRENVIK_DIALOG_MODULE), err, [this](std::function<void()> pump) {
          loop.addWindowPump(std::move(pump), kDialogPollMs);
      }) {
    // From then on the window commands and keystrokes fail (@OK false) and the run goes on.
    platform::x11::OnDisplayLost([err] {
        std::fputs("vlt: the display went away: window commands and keystrokes fail from now on\n",
                   err);
    });
}

engine::Platform VltServices::platform() {
    engine::Platform p;
    p.messageBox = &messageBox;
    p.events = &loop.events();
    p.timer = &loop.timer();
    p.clock = &clock;
    p.processes = &programs;
    p.numberLocale = &numberLocale;
    p.files = &files;
    p.inputBox = &inputBox;
    p.fileDialog = &fileDialog;
    p.systemInfo = &systemInfo;
    p.keyStore = &keyStore;
    p.dde = &dde;
    p.programs = &programs;
    p.sound = &sound;
    p.collation = &collation;
    p.clipboard = &clipboard;
    p.windows = &windows;
    p.dialogs = &dialogs;
    p.cursor = &dialogs.cursor();
    return p;
}

}  // namespace brenvik::console
