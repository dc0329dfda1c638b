#include "ide/key_recording.h"

#include <unistd.h>

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "platform/qt/qt_readable_watch.h"
#include "platform/x11/x11_key_recorder.h"

namespace brenvik::ide {

KeyRecording::KeyRecording(QWidget* statusBar, std::unique_ptr<platform::KeyRecorder> recorder,
                           QObject* parent)
    : QObject(parent),
      loop_(std::make_unique<platform::QtReadableWatch>()),
      recorder_(std::move(recorder)),
      statusBar_(statusBar) {
    setObjectName(QStringLiteral("KeyRecording"));
    if (!recorder_) recorder_ = std::make_unique<platform::x11::X11KeyRecorder>(*loop_);
}

KeyRecording::~KeyRecording() {
    recorder_->stop();
    delete line_;
}

bool KeyRecording::start(std::string& why) {
    const std::uint32_t self = static_cast<std::uint32_t>(getpid());
    const bool started = recorder_->start(
        [this, self](const platform::RecordedKey& k) {
            // The environment's own windows (the editor, a password typed into a dialog of the
            // environment) are not recorded.
            if (k.pid == self) return;
            keys_.add(k);
        },
        why);
    if (started && statusBar_ != nullptr && statusBar_->layout() != nullptr) {
        line_ = new QLabel(QStringLiteral("Recording keys: Tools ▸ Record Keys again to stop"),
                           statusBar_);
        line_->setObjectName(QStringLiteral("sbRecording"));
        line_->setStyleSheet(QStringLiteral("color: #c00000"));
        statusBar_->layout()->addWidget(line_);
    }
    return started;
}

std::vector<std::string> KeyRecording::stop() {
    recorder_->stop();
    delete line_;
    line_ = nullptr;
    std::vector<std::string> lines = keys_.lines();
    keys_.clear();
    return lines;
}

}  // namespace brenvik::ide
