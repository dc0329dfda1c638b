// Services loaded from a module on first use (see module_entries.h).
#pragma once

#include <memory>
#include <string>

namespace brenvik::platform {

// Loads the module at path (it stays loaded for the life of the program: Qt and libcanberra do
// not unload cleanly) and returns the function named entry, or nullptr after saying on standard
// error that service is not available and why.
void* LoadModuleEntry(const std::string& path, const char* entry, const char* service);

// The service that the module at path makes through its entry, made on the first call of get;
// nullptr (said once on standard error) when the module cannot be loaded.
template <class Service>
class ModuleService {
  public:
    ModuleService(std::string path, const char* entry, const char* service)
        : path_(std::move(path)), entry_(entry), service_(service) {}

    Service* get() {
        if (!tried_) {
            tried_ = true;
            using Make = Service* (*)();
            if (void* make = LoadModuleEntry(path_, entry_, service_)) {
                made_.reset(reinterpret_cast<Make>(make)());
            }
        }
        return made_.get();
    }
    // The service if it has been made, else nullptr; loads nothing.
    Service* made() const { return made_.get(); }

  private:
    std::string path_;
    const char* entry_;
    const char* service_;
    bool tried_ = false;
    std::unique_ptr<Service> made_;
};

}  // namespace brenvik::platform
