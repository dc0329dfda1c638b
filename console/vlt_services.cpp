/*
 * Builds the services of one run and hands the engine pointers to them. The terminal boxes get the
 * loop's wake descriptor, so a signal can end their wait, and dialogs add their window pump to the
 * same loop. The Platform points into the VltServices object, which must outlive the engine using
 * it.
 */
#include "console/vlt_services.h"

#include <functional>
#include <utility>

#include "platform/linux/program_files.h"

namespace brenvik::console {
namespace {

// How often the window system of an open script dialog is served.
constexpr int kDialogPollMs = 10;

}  // namespace

// Members are built in the order the header declares them, not in this list's: loop must stay
// first there, and files before keyStore, since their values are read here.
VltServices::VltServices(std::FILE* in, std::FILE* out, std::FILE* err)
    : messageBox(in, out, err, loop.wakeFd()),
      inputBox(in, err, loop.wakeFd()),
      fileDialog(err),
      desktop(platform::ModulePath(BRENVIK_DESKTOP_MODULE), err, loop.readable()),
      keyStore(platform::ModulePath(BRENVIK_KEY_STORE_MODULE), files.settingsDirectory()),
      dde(platform::ModulePath(BRENVIK_DDE_MODULE)),
      sound(platform::ModulePath(BRENVIK_SOUND_MODULE)),
      collation(platform::ModulePath(BRENVIK_COLLATION_MODULE)),
      // Dialogs come with their window system, which the loop then serves every 10 ms.
      dialogs(platform::ModulePath(BRENVIK_DIALOG_MODULE), err,
              [this](std::function<void()> pump) {
                  // The callback keeps this, so the object must stay in place; the header deletes
                  // copying.
                  loop.addWindowPump(std::move(pump), kDialogPollMs);
              }),
      accessibility(platform::ModulePath(BRENVIK_ACCESSIBILITY_MODULE)) {}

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
    p.accessibility = &accessibility;
    p.clipboard = &desktop.clipboard();
    p.windows = &desktop.windows();
    p.windowWatch = desktop.windowWatch();
    p.hotkeys = desktop.hotkeys();
    p.screen = desktop.screen();
    p.dialogs = &dialogs;
    p.cursor = &dialogs.cursor();
    return p;
}

}  // namespace brenvik::console
