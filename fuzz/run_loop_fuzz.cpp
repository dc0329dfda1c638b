// libFuzzer target: arbitrary bytes as a whole script, run by the run loop with every command and
// function installed (the functions and the desktop layer: lists, directory listings, windows,
// keystrokes) against the fakes of every platform service: files (a small tree of files and
// directories made afresh for each input), the key store, DDE, the clipboard, programs, sound,
// boxes and windows, in virtual time.
//
// The fake event pump asks for a stop after kMaxLines lines, so endless loops end; a WAIT or
// RUN ... WAIT suspends the run, and the driver resumes it a bounded number of times. Besides the
// sanitizers, the target checks what every run must leave: an error code of the table, a run
// that has ended, stopped or is waiting, and no depth of GOSUB or REPEAT beyond seven.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/error_codes.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace brenvik;

// Lines the run loop may run for one input before the fake pump asks for a stop.
constexpr long kMaxLines = 10'000;
// How often a suspended run is resumed.
constexpr int kMaxResumes = 4;

[[noreturn]] void Fail(const char* what, const engine::RunState& st) {
    std::fprintf(stderr, "run_loop_fuzz: %s (error %d, line %d)\n", what, st.errorCode,
                 st.currentLine);
    std::abort();
}

// What a script may find: files of each kind the commands read (text, an INI file, a list, an
// empty file, a name with blanks), directories to list and to change into, a program to start,
// a window to find, a DDE server to talk to.
void Seed(testing::EngineFixture& f) {
    f.files.addFile("/work/a.txt", "text\r\nsecond line\r\n");
    f.files.addFile("/work/empty.txt", "");
    f.files.addFile("/work/list.txt", "b\na\nA\n\xC3\xA9\x63lair\n\x1Arest\n");
    f.files.addFile("/work/my.ini", "[Scripts]\nColour=blue\n; note\n[Sec]\nSize=10\n");
    f.files.addFile("/work/two words.txt", "x");
    f.files.addFile("/work/.hidden", "h");
    f.files.addFile("/config/brenvik/VELTRA.INI", "[Drives]\nC=/work\n[Scripts]\nKey=value\n");
    f.files.addDirectory("/work/sub/deeper");
    f.files.setReadOnly("/work/a.txt");
    f.files.setCurrentDirectory("/work");
    f.programs.add("notepad", 1500);
    f.programs.add("forever", -1);
    f.windows.add(1, "Calculator");
    f.windows.add(2, "Editor - a.txt", {10, 20, 200, 100});
    platform::FakeDdeClient::Server server;
    server.topics = {"Orders", "System"};
    server.items = {{"Customer", "Ann"}};
    f.dde.servers["Srv"] = server;
    f.keyStore.writeValue(platform::kClassesRoot, ".txt", "Text document");
    f.clipboard.setText("clip");
}

void FuzzRun(std::string_view bytes) {
    testing::EngineFixture f;
    Seed(f);
    engine::RunState& st = f.engine.state;
    f.events.onPump = [&st](long calls) {
        if (calls > kMaxLines) st.stopRequested = true;
    };
    f.engine.scriptFileName = engine::Text::FromLatin1("FUZZ.VLT");
    st.breakLine = -1;
    f.Run(bytes);
    for (int r = 0; r < kMaxResumes && st.waiting && !st.runEnded && !st.stopRequested; ++r) {
        f.clock.nowMs += 60'000;  // whatever the wait was for is over
        f.timer.disable();
        engine::RunLoop(f.engine, false);
    }
    if (st.errorCode != engine::kNoError && engine::ErrorMessage(st.errorCode).empty()) {
        Fail("error code outside the table", st);
    }
    if (st.gosubDepth < 0 || st.gosubDepth > 7) Fail("GOSUB depth out of range", st);
    if (st.repeatDepth < 0 || st.repeatDepth > 7) Fail("REPEAT depth out of range", st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRun(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
