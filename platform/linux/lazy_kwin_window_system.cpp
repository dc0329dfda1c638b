#include "platform/linux/lazy_kwin_window_system.h"

#include <unistd.h>

#include <cstdio>

#include "platform/emergency_exit.h"
#include "platform/linux/module_entries.h"
#include "platform/linux/module_loader.h"

namespace brenvik::platform {
namespace {

// The script's name in KWin, unique to this process; kept where the emergency hook can read it.
char g_scriptName[64];

// Asks KWin to unload the script, from inside a signal handler: fork and exec only.
void UnloadScriptNow() {
    static char program[] = "dbus-send";
    static char session[] = "--session";
    static char destination[] = "--dest=org.kde.KWin";
    static char type[] = "--type=method_call";
    static char path[] = "/Scripting";
    static char method[] = "org.kde.kwin.Scripting.unloadScript";
    static char name[sizeof g_scriptName + 8];
    static char* const argv[] = {program, session, destination, type, path, method, name, nullptr};
    if (g_scriptName[0] == '\0') return;
    const pid_t child = ::fork();
    if (child != 0) return;
    char* to = name;
    for (const char* from = "string:"; *from != '\0'; ++from)
        *to++ = *from;
    for (const char* from = g_scriptName; *from != '\0'; ++from)
        *to++ = *from;
    *to = '\0';
    ::execvp(program, argv);
    ::_exit(127);
}

}  // namespace

LazyKwinWindowSystem::LazyKwinWindowSystem(std::string modulePath,
                                           std::unique_ptr<WindowSystem> keys,
                                           std::function<void(const std::string&)> missing)
    : modulePath_(std::move(modulePath)), keys_(std::move(keys)), missing_(std::move(missing)) {}

LazyKwinWindowSystem::~LazyKwinWindowSystem() {
    windows_.reset();
    g_scriptName[0] = '\0';
}

WindowSystem* LazyKwinWindowSystem::windows() {
    if (!tried_) {
        tried_ = true;
        using Make = WindowSystem* (*)(const char*, const std::function<void(const std::string&)>*);
        if (void* make =
                LoadModuleEntry(modulePath_, BRENVIK_KWIN_MODULE_ENTRY_NAME, "the window list")) {
            std::snprintf(g_scriptName, sizeof g_scriptName, "brenvik-%ld",
                          static_cast<long>(::getpid()));
            AddEmergencyHook(UnloadScriptNow);
            windows_.reset(reinterpret_cast<Make>(make)(g_scriptName, &missing_));
        }
    }
    return windows_.get();
}

WindowId LazyKwinWindowSystem::findWindow(
    const std::function<bool(std::string_view title)>& matches) {
    WindowSystem* w = windows();
    return w != nullptr ? w->findWindow(matches) : 0;
}

bool LazyKwinWindowSystem::isIconic(WindowId w) {
    WindowSystem* s = windows();
    return s != nullptr && s->isIconic(w);
}

void LazyKwinWindowSystem::raise(WindowId w) {
    if (WindowSystem* s = windows()) s->raise(w);
}

void LazyKwinWindowSystem::show(WindowId w, ShowMode how) {
    if (WindowSystem* s = windows()) s->show(w, how);
}

void LazyKwinWindowSystem::setTopmost(WindowId w) {
    if (WindowSystem* s = windows()) s->setTopmost(w);
}

void LazyKwinWindowSystem::close(WindowId w) {
    if (WindowSystem* s = windows()) s->close(w);
}

bool LazyKwinWindowSystem::frameRect(WindowId w, WindowRect& r) {
    WindowSystem* s = windows();
    return s != nullptr && s->frameRect(w, r);
}

void LazyKwinWindowSystem::moveResize(WindowId w, const WindowRect& r) {
    if (WindowSystem* s = windows()) s->moveResize(w, r);
}

std::uint32_t LazyKwinWindowSystem::processOf(WindowId w) {
    WindowSystem* s = windows();
    return s != nullptr ? s->processOf(w) : 0;
}

void LazyKwinWindowSystem::showFirstWindowOf(std::uint32_t pid, ShowMode how) {
    if (WindowSystem* s = windows()) s->showFirstWindowOf(pid, how);
}

bool LazyKwinWindowSystem::awaitInput(WindowId w) {
    WindowSystem* s = windows();
    return s != nullptr && s->awaitInput(w);
}

// KWin lists the program's own windows like any other: nothing to load for them.
void LazyKwinWindowSystem::ownWindowShown(WindowId w, std::string_view title,
                                          const WindowRect& frame) {
    if (windows_) windows_->ownWindowShown(w, title, frame);
}

void LazyKwinWindowSystem::ownWindowHidden(WindowId w, std::string_view title,
                                           const WindowRect& frame) {
    if (windows_) windows_->ownWindowHidden(w, title, frame);
}

void LazyKwinWindowSystem::ownWindowClosed(WindowId w) {
    if (windows_) windows_->ownWindowClosed(w);
}

std::string KwinWindowsDriver(const std::string& modulePath) {
    using Probe = void (*)(std::string*);
    void* probe = LoadModuleEntry(modulePath, BRENVIK_KWIN_PROBE_ENTRY_NAME, "the window list");
    if (probe == nullptr) return "none";
    std::string name;
    reinterpret_cast<Probe>(probe)(&name);
    return name.empty() ? "none" : name;
}

}  // namespace brenvik::platform
