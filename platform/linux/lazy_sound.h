// Sound that loads the real service from its module on the first sound: the module brings
// libcanberra and its codecs, which cost a program that plays nothing milliseconds of start-up.
#pragma once

#include <string>

#include "platform/linux/module_loader.h"
#include "platform/sound.h"

namespace brenvik::platform {

class LazySound final : public Sound {
  public:
    // modulePath: the module's file. When it cannot be loaded, nothing plays (and it says so
    // once on standard error).
    explicit LazySound(std::string modulePath);

    bool play(const std::string& name, bool wait) override;
    bool beep() override;

  private:
    ModuleService<Sound> sound_;
};

}  // namespace brenvik::platform
