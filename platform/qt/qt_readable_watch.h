// Descriptors whose data Qt's event loop hands to their handlers as it arrives, one
// QSocketNotifier each.
#pragma once

#include <QSocketNotifier>
#include <map>
#include <memory>

#include "platform/readable_watch.h"

namespace brenvik::platform {

class QtReadableWatch final : public ReadableWatch {
  public:
    void watch(int fd, std::function<void()> ready) override;
    void unwatch(int fd) override;

  private:
    std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
};

}  // namespace brenvik::platform
