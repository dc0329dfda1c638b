// A session of Tools ▸ Record Keys: the recorder, the keys recorded so far, and the line in the
// script window's status bar that says that keys are being recorded. Keys typed while the
// environment's own windows have the focus are never recorded.
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "desktop/recorder/recorded_keys.h"

class QLabel;
class QWidget;

namespace brenvik::platform {
class KeyRecorder;
class ReadableWatch;
}  // namespace brenvik::platform

namespace brenvik::ide {

class KeyRecording final : public QObject {
    Q_OBJECT

  public:
    // Records through recorder (null: on X11) and shows its line in statusBar (may be null).
    KeyRecording(QWidget* statusBar, std::unique_ptr<platform::KeyRecorder> recorder,
                 QObject* parent);
    ~KeyRecording() override;

    // False with the reason when keys cannot be recorded.
    bool start(std::string& why);
    // Stops and gives the script lines of the keys recorded.
    std::vector<std::string> stop();

  private:
    std::unique_ptr<platform::ReadableWatch> loop_;
    std::unique_ptr<platform::KeyRecorder> recorder_;
    desktop::RecordedKeys keys_;
    QWidget* statusBar_;
    QLabel* line_ = nullptr;
};

}  // namespace brenvik::ide
