#include "platform/linux/lazy_gnome_window_system.h"

#include "platform/linux/module_entries.h"
#include "platform/linux/module_loader.h"

namespace brenvik::platform {

LazyGnomeWindowSystem::LazyGnomeWindowSystem(std::string modulePath, GnomeDriverSetup setup)
    : path_(std::move(modulePath)), setup_(std::move(setup)) {}

LazyGnomeWindowSystem::~LazyGnomeWindowSystem() = default;

WindowSystem* LazyGnomeWindowSystem::get() {
    if (!tried_) {
        tried_ = true;
        using Make = WindowSystem* (*)(const GnomeDriverSetup*);
        if (void* make = LoadModuleEntry(path_, BRENVIK_GNOME_MODULE_ENTRY_NAME, "GNOME windows"))
            made_.reset(reinterpret_cast<Make>(make)(&setup_));
    }
    return made_.get();
}

WindowId LazyGnomeWindowSystem::findWindow(
    const std::function<bool(std::string_view title)>& matches) {
    WindowSystem* w = get();
    return w != nullptr ? w->findWindow(matches) : 0;
}

bool LazyGnomeWindowSystem::controllable(WindowId w) {
    WindowSystem* s = get();
    return s != nullptr && s->controllable(w);
}

bool LazyGnomeWindowSystem::isIconic(WindowId w) {
    WindowSystem* s = get();
    return s != nullptr && s->isIconic(w);
}

void LazyGnomeWindowSystem::raise(WindowId w) {
    if (WindowSystem* s = get()) s->raise(w);
}

void LazyGnomeWindowSystem::show(WindowId w, ShowMode how) {
    if (WindowSystem* s = get()) s->show(w, how);
}

void LazyGnomeWindowSystem::setTopmost(WindowId w) {
    if (WindowSystem* s = get()) s->setTopmost(w);
}

void LazyGnomeWindowSystem::close(WindowId w) {
    if (WindowSystem* s = get()) s->close(w);
}

bool LazyGnomeWindowSystem::frameRect(WindowId w, WindowRect& r) {
    WindowSystem* s = get();
    return s != nullptr && s->frameRect(w, r);
}

void LazyGnomeWindowSystem::moveResize(WindowId w, const WindowRect& r) {
    if (WindowSystem* s = get()) s->moveResize(w, r);
}

std::uint32_t LazyGnomeWindowSystem::processOf(WindowId w) {
    WindowSystem* s = get();
    return s != nullptr ? s->processOf(w) : 0;
}

// A program started before any window call loads nothing: the extension has no news of windows
// as they open, so the GNOME window system leaves a started program's first window as it is.
void LazyGnomeWindowSystem::showFirstWindowOf(std::uint32_t pid, ShowMode how) {
    if (WindowSystem* s = made_.get()) s->showFirstWindowOf(pid, how);
}

bool LazyGnomeWindowSystem::awaitInput(WindowId w) {
    WindowSystem* s = get();
    return s != nullptr && s->awaitInput(w);
}

void LazyGnomeWindowSystem::ownWindowShown(WindowId w, std::string_view title,
                                           const WindowRect& frame) {
    if (WindowSystem* s = made_.get()) s->ownWindowShown(w, title, frame);
}

void LazyGnomeWindowSystem::ownWindowHidden(WindowId w, std::string_view title,
                                            const WindowRect& frame) {
    if (WindowSystem* s = made_.get()) s->ownWindowHidden(w, title, frame);
}

void LazyGnomeWindowSystem::ownWindowClosed(WindowId w) {
    if (WindowSystem* s = made_.get()) s->ownWindowClosed(w);
}

void LazyGnomeWindowSystem::beginKeys(std::u32string_view chars) {
    if (WindowSystem* s = get()) s->beginKeys(chars);
}

bool LazyGnomeWindowSystem::charKey(char32_t c, KeyStroke& out) {
    WindowSystem* s = get();
    return s != nullptr && s->charKey(c, out);
}

bool LazyGnomeWindowSystem::namedKey(Key k, std::uint32_t& code) {
    WindowSystem* s = get();
    return s != nullptr && s->namedKey(k, code);
}

void LazyGnomeWindowSystem::sendKey(std::uint32_t code, bool down) {
    if (WindowSystem* s = get()) s->sendKey(code, down);
}

void LazyGnomeWindowSystem::flushKeys() {
    if (WindowSystem* s = get()) s->flushKeys();
}

void LazyGnomeWindowSystem::endKeys() {
    if (WindowSystem* s = get()) s->endKeys();
}

}  // namespace brenvik::platform
