// Every platform service vlt gives a script, made once for a run: the terminal's message box,
// input box and file dialog; the POSIX event loop, clock, files, programs, number conventions and
// system figures; and as modules loaded on first use the session's desktop drivers and tools
// (windows and keys, the clipboard, the screen's figures and colours, window waits and hotkeys:
// X11's or Wayland's), the key store, DDE, sound, the collation, dialogs and the accessibility
// tree.
#pragma once

#include <cstdio>

#include "console/lazy_desktop.h"
#include "console/terminal_file_dialog.h"
#include "console/terminal_input_box.h"
#include "console/terminal_message_box.h"
#include "engine/engine.h"
#include "platform/linux/lazy_accessibility.h"
#include "platform/linux/lazy_collation.h"
#include "platform/linux/lazy_dde_client.h"
#include "platform/linux/lazy_dialog_toolkit.h"
#include "platform/linux/lazy_key_store.h"
#include "platform/linux/lazy_sound.h"
#include "platform/linux/posix_clock.h"
#include "platform/linux/posix_event_loop.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/posix_number_locale.h"
#include "platform/linux/posix_program_launcher.h"
#include "platform/linux/posix_system_info.h"

namespace brenvik::console {

struct VltServices {
    // in, out and err: the terminal's streams; what goes wrong with the display is told on err.
    VltServices(std::FILE* in, std::FILE* out, std::FILE* err);
    VltServices(const VltServices&) = delete;
    VltServices& operator=(const VltServices&) = delete;

    // The engine's view of them all.
    engine::Platform platform();

    platform::PosixEventLoop loop;
    TerminalMessageBox messageBox;
    platform::PosixClock clock;
    platform::PosixProgramLauncher programs;
    platform::PosixNumberLocale numberLocale;
    platform::PosixFileSystem files;
    TerminalInputBox inputBox;
    TerminalFileDialog fileDialog;
    LazyDesktop desktop;
    platform::PosixSystemInfo systemInfo{&desktop.metrics()};
    platform::LazyKeyStore keyStore;
    platform::LazyDdeClient dde;
    platform::LazySound sound;
    platform::LazyCollation collation;
    platform::LazyDialogToolkit dialogs;
    platform::LazyAccessibility accessibility;
};

}  // namespace brenvik::console
