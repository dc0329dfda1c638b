// The desktop module's entries (see console/desktop_module.h).
#include "console/desktop_module.h"

#include "console/clipboard_keeper.h"
#include "console/desktop_drivers.h"
#include "console/desktop_tools.h"
#include "platform/emergency_exit.h"

namespace brenvik::console {
namespace {

// The tools go before the drivers: they are declared after them.
class SessionDesktop final : public DesktopModule {
  public:
    // The initialiser list follows the order of the members: the drivers exist before the tools
    // are made with the loop.
    SessionDesktop(std::FILE* err, platform::ReadableWatch& loop) : drivers_(err), tools_(loop) {}

    platform::WindowSystem& windows() override { return drivers_.windows(); }
    platform::Clipboard& clipboard() override { return drivers_.clipboard(); }
    platform::DisplayMetrics& metrics() override { return drivers_.metrics(); }
    // This and the next two may be null, unlike the three references above, so a caller must test
    // them before use.
    platform::WindowWatch* windowWatch() override { return tools_.windowWatch(); }
    platform::Hotkeys* hotkeys() override { return tools_.hotkeys(); }
    platform::ScreenPixels* screen() override { return tools_.screen(); }

  private:
    DesktopDrivers drivers_;
    DesktopTools tools_;
};

}  // namespace
}  // namespace brenvik::console

// The C linkage and default visibility keep the symbol findable under the plain string in
// BRENVIK_DESKTOP_MODULE_ENTRY_NAME. The loader casts a bare address to the expected signature, so
// a change to these parameters must be made at the casting side too.
extern "C" __attribute__((visibility("default"))) brenvik::console::DesktopModule*
BRENVIK_DESKTOP_MODULE_ENTRY(std::FILE* err, brenvik::platform::ReadableWatch* loop) {
    // The caller owns the result and deletes it through DesktopModule's virtual destructor. loop
    // is dereferenced at once and must not be null.
    return new brenvik::console::SessionDesktop(err, *loop);
}

extern "C" __attribute__((visibility("default"))) void BRENVIK_DESKTOP_LINES_ENTRY(
    std::string* lines) {
    *lines = brenvik::console::DriverLines();
}

extern "C" __attribute__((visibility("default"))) int BRENVIK_DESKTOP_KEEPER_ENTRY(std::FILE* in,
                                                                                   std::FILE* out) {
    return brenvik::console::ServeClipboard(in, out);
}

extern "C" __attribute__((visibility("default"))) void BRENVIK_DESKTOP_EMERGENCY_ENTRY() {
    brenvik::platform::RunEmergencyHooks();
}
