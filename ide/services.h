// The services of the veltra program: every platform service it has, made once and owned for
// the program's life, and the layers installed on its interpreter. A new service is one line in
// WireServices (and its header); a new layer one line in InstallLayers.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace brenvik::engine {
class Engine;
struct Platform;
}  // namespace brenvik::engine

namespace brenvik::ide {

// Owns the service objects; they are destroyed in the reverse order of their making.
class ServiceStore {
  public:
    ServiceStore() = default;
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;
    ~ServiceStore() {
        while (!owned_.empty())
            owned_.pop_back();
    }

    template <class T, class... Args>
    T* make(Args&&... args) {
        auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T* object = &holder->object;
        owned_.push_back(std::move(holder));
        return object;
    }

  private:
    struct Owned {
        virtual ~Owned() = default;
    };
    template <class T>
    struct Holder final : Owned {
        template <class... Args>
        explicit Holder(Args&&... args) : object(std::forward<Args>(args)...) {}
        T object;
    };
    std::vector<std::unique_ptr<Owned>> owned_;
};

// Makes every service of a desktop session (Qt's dialogs, clipboard, timer, event pump and
// cursor; the POSIX clock, files, programs, processes, system figures and number conventions;
// the key store; DDE over the session bus; the X11 windows and keystrokes; the script dialog's
// window) and points p at them.
// Needs a QApplication.
void WireServices(ServiceStore& store, engine::Platform& p);

// Installs the layers above the engine on e: the @ functions, and the desktop's commands and
// functions (lists, directory listings, windows).
void InstallLayers(engine::Engine& e);

}  // namespace brenvik::ide
