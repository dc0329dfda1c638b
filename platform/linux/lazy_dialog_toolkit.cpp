#include "platform/linux/lazy_dialog_toolkit.h"

#include "platform/linux/module_entries.h"

namespace brenvik::platform {
namespace {

// Without a toolkit the geometry still follows the usual screen.
constexpr int kFallbackCaptionHeight = 20;
constexpr int kFallbackPixelsPerInch = 96;

}  // namespace

LazyDialogToolkit::LazyDialogToolkit(std::string modulePath, std::FILE* err,
                                     std::function<void(std::function<void()>)> onLoaded)
    : path_(modulePath),
      err_(err),
      onLoaded_(std::move(onLoaded)),
      toolkit_(std::move(modulePath), BRENVIK_DIALOG_MODULE_ENTRY_NAME, "script dialogs") {}

LazyDialogToolkit::~LazyDialogToolkit() = default;

DialogToolkit* LazyDialogToolkit::toolkit() {
    const bool first = toolkit_.made() == nullptr && !told_;
    DialogToolkit* t = toolkit_.get();
    if (t == nullptr) {
        if (first) {
            told_ = true;
            std::fprintf(err_, "vlt: no display available: script dialogs cannot be shown\n");
        }
        return nullptr;
    }
    if (onLoaded_) {
        using Pump = void (*)();
        if (void* pump = LoadModuleEntry(path_, BRENVIK_DIALOG_PUMP_ENTRY_NAME, "script dialogs")) {
            const Pump call = reinterpret_cast<Pump>(pump);
            onLoaded_([call] { call(); });
        }
        onLoaded_ = nullptr;
    }
    return t;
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
