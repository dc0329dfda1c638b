/*
 * Stands in for the desktop's services and brings in the real ones when they are first needed. The
 * nested classes share their owner's module(), which loads the module at most once and returns
 * null from then on if that failed; each call is then forwarded, or answered with false, 0, an
 * empty value or nothing done. Calls that only undo something look at module_ directly and so
 * never cause a load. A hotkey handler set early waits in Keys until module() hands it on.
 */
#include "console/lazy_desktop.h"

#include <atomic>

#include "platform/emergency_exit.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/module_loader.h"

namespace brenvik::console {
namespace {

constexpr const char* kService = "the desktop (windows, keys, the clipboard, the screen)";

// The module keeps emergency hooks of its own (the keys it holds pressed on the X server): the
// program's hook runs them.
std::atomic<void (*)()> g_moduleHooks{nullptr};

// The pointer is read once into a local, so the one tested is the one called. Before a module has
// stored its function this does nothing.
void RunModuleHooks() {
    if (void (*run)() = g_moduleHooks.load()) run();
}

}  // namespace

// Only the kind of session is asked here, nothing is loaded. On Wayland sessionTools_ is true and
// hotkeysToo_ false, so hotkeys() gives null there while the window watch and the screen are
// offered.
LazyDesktop::LazyDesktop(std::string modulePath, std::FILE* err, platform::ReadableWatch& loop)
    : path_(std::move(modulePath)),
      err_(err),
      loop_(loop),
      sessionTools_(platform::CurrentDesktopSession() != platform::DesktopSession::kNone),
      hotkeysToo_(platform::CurrentDesktopSession() == platform::DesktopSession::kX11) {}

LazyDesktop::~LazyDesktop() = default;

DesktopModule* LazyDesktop::module() {
    if (!tried_) {
        // Set before the attempt, so a failed load is not tried again at every later call.
        tried_ = true;
        using Make = DesktopModule* (*)(std::FILE*, platform::ReadableWatch*);
        if (void* make =
                platform::LoadModuleEntry(path_, BRENVIK_DESKTOP_MODULE_ENTRY_NAME, kService)) {
            // module_ takes ownership of the object the entry made with new. The cast must match
            // the entry's real signature, as nothing checks it.
            module_.reset(reinterpret_cast<Make>(make)(err_, &loop_));
            // The handler has to be passed on here: a caller that set it before the load does not
            // set it again.
            if (module_ && module_->hotkeys() != nullptr) hotkeys_.handOn(*module_->hotkeys());
            // A second entry of the same module. If it is not found, the drivers made above still
            // serve.
            if (void* hooks = platform::LoadModuleEntry(path_, BRENVIK_DESKTOP_EMERGENCY_ENTRY_NAME,
                                                        kService)) {
                // Stored before the hook is registered, so that the hook finds the function from
                // its first possible run.
                g_moduleHooks.store(reinterpret_cast<void (*)()>(hooks));
                platform::AddEmergencyHook(&RunModuleHooks);
            }
        }
    }
    return module_.get();
}

// Needs no LazyDesktop and makes no drivers through the module's main entry. The text stays empty
// when the entry cannot be loaded.
std::string DriverLines(const std::string& modulePath) {
    std::string lines;
    if (void* entry =
            platform::LoadModuleEntry(modulePath, BRENVIK_DESKTOP_LINES_ENTRY_NAME, kService)) {
        reinterpret_cast<void (*)(std::string*)>(entry)(&lines);
    }
    return lines;
}

int ServeClipboard(const std::string& modulePath, std::FILE* in, std::FILE* out) {
    void* entry =
        platform::LoadModuleEntry(modulePath, BRENVIK_DESKTOP_KEEPER_ENTRY_NAME, kService);
    if (entry == nullptr) return 1;
    return reinterpret_cast<int (*)(std::FILE*, std::FILE*)>(entry)(in, out);
}

// The windows and keys.

platform::WindowSystem* LazyDesktop::Windows::target() {
    DesktopModule* m = owner_.module();
    return m != nullptr ? &m->windows() : nullptr;
}

platform::WindowId LazyDesktop::Windows::findWindow(
    const std::function<bool(std::string_view title)>& matches) {
    platform::WindowSystem* t = target();
    // Without a module the answer is 0, the same as for no window found.
    return t != nullptr ? t->findWindow(matches) : 0;
}

bool LazyDesktop::Windows::controllable(platform::WindowId w) {
    platform::WindowSystem* t = target();
    return t != nullptr && t->controllable(w);
}

bool LazyDesktop::Windows::isIconic(platform::WindowId w) {
    platform::WindowSystem* t = target();
    return t != nullptr && t->isIconic(w);
}

void LazyDesktop::Windows::raise(platform::WindowId w) {
    if (platform::WindowSystem* t = target()) t->raise(w);
}

void LazyDesktop::Windows::show(platform::WindowId w, platform::ShowMode how) {
    if (platform::WindowSystem* t = target()) t->show(w, how);
}

void LazyDesktop::Windows::setTopmost(platform::WindowId w) {
    if (platform::WindowSystem* t = target()) t->setTopmost(w);
}

void LazyDesktop::Windows::close(platform::WindowId w) {
    if (platform::WindowSystem* t = target()) t->close(w);
}

bool LazyDesktop::Windows::frameRect(platform::WindowId w, platform::WindowRect& r) {
    platform::WindowSystem* t = target();
    // When there is no module r keeps what the caller had in it, so it is to be read only after
    // true. The same holds for the outputs of charKey and namedKey.
    return t != nullptr && t->frameRect(w, r);
}

void LazyDesktop::Windows::moveResize(platform::WindowId w, const platform::WindowRect& r) {
    if (platform::WindowSystem* t = target()) t->moveResize(w, r);
}

std::uint32_t LazyDesktop::Windows::processOf(platform::WindowId w) {
    platform::WindowSystem* t = target();
    return t != nullptr ? t->processOf(w) : 0;
}

void LazyDesktop::Windows::showFirstWindowOf(std::uint32_t pid, platform::ShowMode how) {
    if (platform::WindowSystem* t = target()) t->showFirstWindowOf(pid, how);
}

bool LazyDesktop::Windows::awaitInput(platform::WindowId w) {
    platform::WindowSystem* t = target();
    return t != nullptr && t->awaitInput(w);
}

void LazyDesktop::Windows::ownWindowShown(platform::WindowId w, std::string_view title,
                                          const platform::WindowRect& frame) {
    if (platform::WindowSystem* t = target()) t->ownWindowShown(w, title, frame);
}

void LazyDesktop::Windows::ownWindowHidden(platform::WindowId w, std::string_view title,
                                           const platform::WindowRect& frame) {
    if (platform::WindowSystem* t = target()) t->ownWindowHidden(w, title, frame);
}

void LazyDesktop::Windows::ownWindowClosed(platform::WindowId w) {
    if (platform::WindowSystem* t = target()) t->ownWindowClosed(w);
}

void LazyDesktop::Windows::beginKeys(std::u32string_view chars) {
    if (platform::WindowSystem* t = target()) t->beginKeys(chars);
}

bool LazyDesktop::Windows::charKey(char32_t c, platform::KeyStroke& out) {
    platform::WindowSystem* t = target();
    return t != nullptr && t->charKey(c, out);
}

bool LazyDesktop::Windows::namedKey(platform::Key k, std::uint32_t& code) {
    platform::WindowSystem* t = target();
    return t != nullptr && t->namedKey(k, code);
}

void LazyDesktop::Windows::sendKey(std::uint32_t code, bool down) {
    if (platform::WindowSystem* t = target()) t->sendKey(code, down);
}

void LazyDesktop::Windows::flushKeys() {
    if (platform::WindowSystem* t = target()) t->flushKeys();
}

void LazyDesktop::Windows::endKeys() {
    if (platform::WindowSystem* t = target()) t->endKeys();
}

// The clipboard.

bool LazyDesktop::ClipboardText::readText(std::string& text) {
    // Cleared before the load is tried, so a failure never leaves the caller's old text looking
    // like the clipboard's.
    text.clear();
    DesktopModule* m = owner_.module();
    return m != nullptr && m->clipboard().readText(text);
}

bool LazyDesktop::ClipboardText::setText(std::string_view utf8) {
    DesktopModule* m = owner_.module();
    return m != nullptr && m->clipboard().setText(utf8);
}

bool LazyDesktop::ClipboardText::clear() {
    DesktopModule* m = owner_.module();
    return m != nullptr && m->clipboard().clear();
}

// The screen's figures.

platform::ScreenFigures LazyDesktop::Metrics::screen() {
    DesktopModule* m = owner_.module();
    // Without a module the figures are value-initialised, not an error the caller could test for.
    return m != nullptr ? m->metrics().screen() : platform::ScreenFigures{};
}

platform::Version LazyDesktop::Metrics::windowSystemVersion() {
    DesktopModule* m = owner_.module();
    return m != nullptr ? m->metrics().windowSystemVersion() : platform::Version{};
}

// The tools, which only an X11 session offers: the module then makes them all.

bool LazyDesktop::Watch::start(std::function<void()> changed) {
    DesktopModule* m = owner_.module();
    // Null for either of two reasons, no module or a module without this service; both make start
    // return false.
    platform::WindowWatch* w = m != nullptr ? m->windowWatch() : nullptr;
    return w != nullptr && w->start(std::move(changed));
}

void LazyDesktop::Watch::stop() {
    // Nothing was started before the module was loaded.
    platform::WindowWatch* w = owner_.module_ ? owner_.module_->windowWatch() : nullptr;
    if (w != nullptr) w->stop();
}

platform::WindowId LazyDesktop::Watch::activeWindow(std::string& title) {
    title.clear();
    DesktopModule* m = owner_.module();
    platform::WindowWatch* w = m != nullptr ? m->windowWatch() : nullptr;
    return w != nullptr ? w->activeWindow(title) : 0;
}

platform::HotkeyGrab LazyDesktop::Keys::grab(int id, const platform::KeyCombination& keys) {
    DesktopModule* m = owner_.module();
    platform::Hotkeys* h = m != nullptr ? m->hotkeys() : nullptr;
    // A failed load and a session without hotkeys give the same answer, kNoRoute.
    return h != nullptr ? h->grab(id, keys) : platform::HotkeyGrab::kNoRoute;
}

void LazyDesktop::Keys::release(int id) {
    // Reads module_ rather than calling module(): a grab would already have loaded it, so before
    // that there is nothing to release.
    platform::Hotkeys* h = owner_.module_ ? owner_.module_->hotkeys() : nullptr;
    if (h != nullptr) h->release(id);
}

void LazyDesktop::Keys::setPressedHandler(std::function<void(int id)> pressed) {
    // Calling module() here would load the window system's libraries at every start, merely to
    // store a handler.
    platform::Hotkeys* h = owner_.module_ ? owner_.module_->hotkeys() : nullptr;
    if (h != nullptr) {
        h->setPressedHandler(std::move(pressed));
    } else {
        // Also reached when the module is loaded but has no hotkeys; the handler then just stays
        // here.
        pressed_ = std::move(pressed);
    }
}

void LazyDesktop::Keys::handOn(platform::Hotkeys& loaded) {
    // An empty handler is not passed on. One set after the load goes straight to the module in
    // setPressedHandler.
    if (pressed_) loaded.setPressedHandler(std::move(pressed_));
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    pressed_ = nullptr;
}

bool LazyDesktop::Screen::pixel(int left, int top, std::uint32_t& rgb) {
    DesktopModule* m = owner_.module();
    platform::ScreenPixels* s = m != nullptr ? m->screen() : nullptr;
    return s != nullptr && s->pixel(left, top, rgb);
}

bool LazyDesktop::Screen::watch(std::function<void()> changed) {
    DesktopModule* m = owner_.module();
    platform::ScreenPixels* s = m != nullptr ? m->screen() : nullptr;
    // False means that changed was not taken over by any watch and will not be called.
    return s != nullptr && s->watch(std::move(changed));
}

void LazyDesktop::Screen::stopWatching() {
    // As in Watch::stop, a watch can exist only once the module is loaded, so stopping never loads
    // it.
    platform::ScreenPixels* s = owner_.module_ ? owner_.module_->screen() : nullptr;
    if (s != nullptr) s->stopWatching();
}

}  // namespace brenvik::console
