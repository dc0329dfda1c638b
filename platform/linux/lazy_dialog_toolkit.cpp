/*
 * Loads the dialog toolkit at the first call that needs it, be it for a window or a measurement,
 * and forwards to it. Each such call goes through toolkit(), which tries the load once and then
 * connects the module's pointer and pump entries once. Without a toolkit createWindow returns null
 * and the measurements come from constants.
 */
#include "platform/linux/lazy_dialog_toolkit.h"

#include "platform/linux/module_entries.h"

namespace brenvik::platform {
namespace {

// Without a toolkit the geometry still follows the usual screen.
constexpr int kFallbackCaptionHeight = 20;
constexpr int kFallbackPixelsPerInch = 96;

constexpr const char* kService = "script dialogs";

}  // namespace

LazyDialogToolkit::LazyDialogToolkit(std::string modulePath, std::FILE* err,
                                     std::function<void(std::function<void()>)> onLoaded)
    : path_(std::move(modulePath)), err_(err), onLoaded_(std::move(onLoaded)) {}

LazyDialogToolkit::~LazyDialogToolkit() = default;

DialogToolkit* LazyDialogToolkit::toolkit() {
    if (!tried_) {
        // Set before the attempt, so that a failure is remembered: later calls neither load nor
        // print again.
        tried_ = true;
        using Make = DialogToolkit* (*)();
        // A module that cannot be loaded says why; one that finds no display makes nothing.
        if (void* make = LoadModuleEntry(path_, BRENVIK_DIALOG_MODULE_ENTRY_NAME, kService)) {
            toolkit_.reset(reinterpret_cast<Make>(make)());
            if (!toolkit_) {
                std::fprintf(err_, "vlt: no display available: script dialogs cannot be shown\n");
            }
        }
    }
    DialogToolkit* t = toolkit_.get();
    if (t == nullptr) return nullptr;
    // Reached only with a toolkit, so onLoaded_ is not handed a pump when there is no display.
    if (!wired_) {
        // The module's other entries, once: the pump for the host's loop, and the pointer.
        wired_ = true;
        // A missing entry leaves setCursor_ null: the pointer then stays as it is, and the dialogs
        // still work.
        if (void* cursor = LoadModuleEntry(path_, BRENVIK_DIALOG_CURSOR_ENTRY_NAME, kService)) {
            setCursor_ = reinterpret_cast<void (*)(int)>(cursor);
        }
        void* pump = LoadModuleEntry(path_, BRENVIK_DIALOG_PUMP_ENTRY_NAME, kService);
        if (pump != nullptr && onLoaded_) {
            const auto call = reinterpret_cast<void (*)()>(pump);
            onLoaded_([call] { call(); });
        }
    }
    return t;
}

void LazyDialogToolkit::DialogCursor::set(Shape shape) {
    // Kept even when no module can show it, so that shape() returns the last shape set.
    shape_ = shape;
    if (owner_.setCursor_ != nullptr) owner_.setCursor_(shape == Shape::kHourglass ? 1 : 0);
}

std::unique_ptr<DialogWindow> LazyDialogToolkit::createWindow(DialogWindowEvents& events) {
    DialogToolkit* t = toolkit();
    return t != nullptr ? t->createWindow(events) : nullptr;
}

int LazyDialogToolkit::captionHeight() {
    DialogToolkit* t = toolkit();
    return t != nullptr ? t->captionHeight() : kFallbackCaptionHeight;
}

int LazyDialogToolkit::pixelsPerInch() {
    DialogToolkit* t = toolkit();
    return t != nullptr ? t->pixelsPerInch() : kFallbackPixelsPerInch;
}

}  // namespace brenvik::platform
