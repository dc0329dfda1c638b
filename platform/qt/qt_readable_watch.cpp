#include "platform/qt/qt_readable_watch.h"

namespace brenvik::platform {

void QtReadableWatch::watch(int fd, std::function<void()> ready) {
    unwatch(fd);
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [ready = std::move(ready)] { ready(); });
    notifiers_[fd] = std::move(notifier);
}

void QtReadableWatch::unwatch(int fd) {
    const auto it = notifiers_.find(fd);
    if (it == notifiers_.end()) return;
    // The handler that asks for this may be this notifier's own: it goes once control is back
    // in the event loop.
    it->second->setEnabled(false);
    it->second.release()->deleteLater();
    notifiers_.erase(it);
}

}  // namespace brenvik::platform
