// SIGTERM and SIGINT delivered to the Qt event loop: the signal handler writes the signal's
// number to a pipe, and a QSocketNotifier on the pipe's other end runs the handler on the event
// loop's thread. A second signal ends the process at once (exit status 128 + the signal's
// number): the way out should the first not take effect.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace brenvik::ide {

class SignalStop final : public QObject {
    Q_OBJECT

  public:
    // Watches SIGTERM and SIGINT; only one SignalStop may exist at a time. The previous
    // dispositions come back when it is destroyed.
    explicit SignalStop(std::function<void(int signo)> handler);
    ~SignalStop() override;

  private:
    void readPipe();

    std::function<void(int)> handler_;
    QSocketNotifier* notifier_ = nullptr;
    int pipe_[2] = {-1, -1};
};

}  // namespace brenvik::ide
