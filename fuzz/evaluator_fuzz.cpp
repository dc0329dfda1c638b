// libFuzzer target: arbitrary bytes as script lines, through the parameter evaluator and through
// the whole run loop.
//
// 1. Each line of the input (split at line breaks, decoded as a script file is: UTF-8, else
//    Windows-1252) becomes the line being executed, and GetParam reads parameters from it until
//    the line is used up, as a command that takes many parameters would.
// 2. The whole input runs as a script against fakes of every platform service, in virtual time.
//    The fake event pump asks for a stop after kMaxLines lines, so endless loops end; a WAIT
//    suspends the run, and the driver resumes it a bounded number of times.
//
// Besides the sanitizers, the target checks the invariants the callers of the evaluator rely on:
// the scan position never goes below 1, and every GetParam that starts inside the line moves the
// scan forward (a command reading parameters in a loop would otherwise never finish).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/engine.h"
#include "engine/params.h"
#include "engine/run_loop.h"
#include "engine/text.h"
#include "engine/text_codec.h"
#include "engine/text_script.h"
#include "functions/install.h"
#include "platform/event_pump.h"
#include "platform/fake/fake_number_locale.h"
#include "platform/fake/virtual_time.h"
#include "platform/message_box.h"
#include "platform/process_monitor.h"

namespace {

using namespace brenvik;

// Lines the run loop may run for one input before the fake pump asks for a stop.
constexpr long kMaxLines = 10'000;
// How often a run suspended by WAIT is resumed.
constexpr int kMaxResumes = 4;
// More GetParam calls than any line of 255 characters can need.
constexpr int kMaxParamsPerLine = 300;

[[noreturn]] void Fail(const char* what, const engine::LineScan& s) {
    std::fprintf(stderr, "evaluator_fuzz: %s (scanPos %d, line length %d)\n", what, s.scanPos,
                 s.length());
    std::abort();
}

// Answers every box at once without keeping it: OK, or Yes for a question.
class AnsweringMessageBox final : public platform::MessageBox {
  public:
    int show(std::string_view, std::string_view, int style) override {
        return (style & 0x0F) == platform::kMbYesNo ? platform::kIdYes : platform::kIdOk;
    }
};

// Runs before every line; after kMaxLines lines it asks the run to stop, as the Stop item does.
class CountingEventPump final : public platform::EventPump {
  public:
    void processPending() override {
        if (++calls_ > kMaxLines && state != nullptr) state->stopRequested = true;
    }

    engine::RunState* state = nullptr;

  private:
    long calls_ = 0;
};

class NoProcesses final : public platform::ProcessMonitor {
  public:
    bool isRunning(std::uint32_t) override { return false; }
};

// The platform services, all fakes, and an engine wired to them.
struct World {
    explicit World(const engine::ScriptSource& source) : engine(Services(), source) {
        functions::Install(engine);
        events.state = &engine.state;
        engine.scriptFileName = engine::Text::FromLatin1("FUZZ.VLT");
    }

    engine::Platform Services() {
        engine::Platform p;
        p.messageBox = &messageBox;
        p.events = &events;
        p.timer = &timer;
        p.clock = &clock;
        p.processes = &processes;
        p.numberLocale = &numberLocale;
        return p;
    }

    AnsweringMessageBox messageBox;
    CountingEventPump events;
    platform::FakeClock clock;
    platform::FakeTimer timer{clock};
    NoProcesses processes;
    platform::FakeNumberLocale numberLocale;
    engine::Engine engine;
};

void ScanAllParameters(engine::Engine& e, const engine::Text& line) {
    engine::LineScan& s = e.scan;
    s.lineText = line;
    s.scanPos = 1;
    e.state.errorCode = 0;
    for (int n = 0; n < kMaxParamsPerLine && !s.beyond(s.scanPos); ++n) {
        const int before = s.scanPos;
        const engine::Text param = engine::GetParam(e);
        if (param.size() > engine::kMaxText) Fail("parameter longer than 255", s);
        if (s.scanPos < 1) Fail("scan position below 1", s);
        if (s.scanPos <= before && !s.beyond(s.scanPos)) Fail("GetParam did not advance", s);
    }
    if (!s.beyond(s.scanPos)) Fail("line not used up", s);
}

void FuzzParameters(std::string_view bytes) {
    const engine::TextScript none;
    World w(none);
    // Values whose characters mean something to the scan, so that substituted text is seen not
    // to be scanned again; %1 holds the previous line.
    w.engine.vars.assign(engine::VarSlot(U'A'), engine::Text(U"1,2"));
    w.engine.vars.assign(engine::VarSlot(U'B'), engine::Text(U"\"@LEN(%A)\""));
    w.engine.vars.assign(engine::VarSlot(U'I'), engine::Text(U"999999"));
    std::size_t i = 0;
    while (i <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = bytes.size();
        const engine::Text line = engine::TextFromUtf8(bytes.substr(i, end - i));
        ScanAllParameters(w.engine, line);
        w.engine.vars.assign(engine::VarSlot(U'1'), line);
        i = end + 1;
    }
}

void FuzzRun(std::string_view bytes) {
    const engine::TextScript script = engine::TextScript::FromBytes(bytes);
    World w(script);
    engine::RunState& st = w.engine.state;
    st.breakLine = -1;
    engine::RunLoop(w.engine, true);
    for (int r = 0; r < kMaxResumes && st.waiting && !st.runEnded && !st.stopRequested; ++r) {
        w.timer.disable();
        engine::RunLoop(w.engine, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzParameters(bytes);
    FuzzRun(bytes);
    return 0;
}
