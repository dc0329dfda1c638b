// A Record Keys session against a fake recorder: the status bar's line while it records, keys
// of the environment's own windows left out, and the lines it gives when it stops.
#include <unistd.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QtTest>

#include "ide/key_recording.h"
#include "platform/key_recorder.h"

using brenvik::ide::KeyRecording;
using brenvik::platform::RecordedKey;

namespace {

class FakeRecorder final : public brenvik::platform::KeyRecorder {
  public:
    std::function<void(const RecordedKey&)>* sink;
    bool* recording;
    bool works = true;

    FakeRecorder(std::function<void(const RecordedKey&)>* s, bool* r) : sink(s), recording(r) {}
    bool start(std::function<void(const RecordedKey&)> key, std::string& why) override {
        if (!works) {
            why = "the X server has no RECORD extension";
            return false;
        }
        *sink = std::move(key);
        *recording = true;
        return true;
    }
    void stop() override {
        *sink = nullptr;
        *recording = false;
    }
};

RecordedKey Key(char32_t c, std::uint32_t pid, const char* title) {
    RecordedKey k;
    k.character = c;
    k.window = pid;
    k.pid = pid;
    k.title = title;
    return k;
}

}  // namespace

class KeyRecordingTest : public QObject {
    Q_OBJECT

  private slots:
    void recordsOtherWindowsKeysAndShowsThatItDoes() {
        QFrame bar;
        new QHBoxLayout(&bar);
        std::function<void(const RecordedKey&)> sink;
        bool recording = false;
        KeyRecording session(&bar, std::make_unique<FakeRecorder>(&sink, &recording), nullptr);
        std::string why;
        QVERIFY(session.start(why));
        QVERIFY(recording);
        auto* line = bar.findChild<QLabel*>(QStringLiteral("sbRecording"));
        QVERIFY(line != nullptr);
        QVERIFY(line->text().startsWith(QStringLiteral("Recording keys")));
        const auto self = static_cast<std::uint32_t>(getpid());
        sink(Key(U'h', 77, "Editor"));
        sink(Key(U'x', self, "Brenvik"));  // typed into the environment: not recorded
        sink(Key(U'i', 77, "Editor"));
        const std::vector<std::string> lines = session.stop();
        QVERIFY(!recording);
        QVERIFY(bar.findChild<QLabel*>(QStringLiteral("sbRecording")) == nullptr);
        QCOMPARE(lines,
                 (std::vector<std::string>{"WINDOW ACTIVATE, Editor", "WINDOW SEND, Editor, hi"}));
    }

    void aRecorderThatCannotStartSaysWhy() {
        std::function<void(const RecordedKey&)> sink;
        bool recording = false;
        auto recorder = std::make_unique<FakeRecorder>(&sink, &recording);
        recorder->works = false;
        KeyRecording session(nullptr, std::move(recorder), nullptr);
        std::string why;
        QVERIFY(!session.start(why));
        QCOMPARE(QString::fromStdString(why),
                 QStringLiteral("the X server has no RECORD extension"));
    }
};

QTEST_MAIN(KeyRecordingTest)
#include "key_recording_test.moc"
