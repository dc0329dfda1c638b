// Runs every .vlt file of this folder as a test: the script states what it expects in REM lines,
// which do nothing when the script runs.
//
//   REM args: a "b c"           the words after the script's name on the command line
//   REM expect: TEXT            the next INFO box shows TEXT
//   REM expect warning: TEXT    the next box of another kind (WARN, the program's warnings)
//   REM expect error N at line L   the run ends with error N, reported for line L (1-based)
//   REM expect var %X = TEXT    after the run, %X holds TEXT
//   REM expect var %X unset     after the run, %X is unset
//   REM program: NAME MS        the launcher knows program NAME, which runs MS ms (-1: for ever);
//                               once one is named, no other starts
//   REM expect started: LINE    the next program started, as FakeProgramLauncher::Describe
//                               writes it after "at MS: " (the virtual time of its start)
//   REM expect sound: LINE      the next sound played, as FakeSound::Describe writes it
//   REM clipboard: TEXT         the clipboard holds TEXT when the run starts
//   REM expect clipboard: TEXT  after the run, the clipboard holds TEXT ("\r", "\n" for CR, LF)
//   REM file: PATH = TEXT       before the run, the fake file system holds PATH with TEXT
//   REM dir: PATH               before the run, the directory PATH exists
//   REM cwd: PATH               the run starts in the directory PATH
//   REM expect file: PATH = TEXT   after the run, PATH holds TEXT
//   REM expect no file: PATH    after the run, there is no file PATH
//   REM expect dir: PATH        after the run, the directory PATH exists
//   REM expect cwd: PATH        after the run, PATH is the current directory
//   REM no display              no dialog window can be made
//   REM user: ACTION ; ACTION   the next time the run waits in WAIT EVENT, the user does these
//                               at the script's dialog (see tests/support/dialog_user.h)
//   REM expect window: TEXT     after the run, the newest dialog window, as
//                               FakeDialogToolkit::Describe writes it
//   REM expect control N: TEXT  after the run, entry N of the newest dialog, the same way
//   REM expect cursor: SHAPE    after the run, the mouse pointer is the hourglass or the arrow
//
// In file texts, \n stands for a line feed, \r for a carriage return and \\ for a backslash.
//
// Without an expected error the run must end normally. Boxes not expected are failures too, and
// so is a "REM expect" line (or a "REM word:" line) that none of these takes, such as a misspelt
// one, which would otherwise expect nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "engine/run_control.h"
#include "tests/support/dialog_user.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_run_view.h"
#include "tests/support/files.h"

namespace brenvik::testing {
namespace {

namespace fs = std::filesystem;

struct VarExpectation {
    char32_t name;
    bool set;
    std::string text;
};

// A file of the fake file system: its path, and its text (or a directory, without a text).
struct FileSpec {
    std::string path;
    std::string text;
};

struct Expectations {
    std::string args;
    std::vector<FileSpec> files, dirs, expectFiles, expectNoFiles, expectDirs;
    std::string cwd, expectCwd;
    std::vector<std::string> boxes;  // "info: TEXT" or "warning: TEXT"
    int errorCode = 0;
    int errorLine = 0;
    std::vector<VarExpectation> vars;
    std::vector<std::pair<std::string, std::int64_t>> programs;
    std::vector<std::string> started;
    std::vector<std::string> sounds;
    std::optional<std::string> clipboardBefore;
    std::optional<std::string> clipboardAfter;
    bool noDisplay = false;
    std::vector<std::vector<std::string>> userBatches;
    std::optional<std::string> window;
    std::vector<std::pair<int, std::string>> controls;
    std::optional<std::string> cursor;
    std::vector<std::string> unknown;  // lines that look like expectations but none takes
};

// "A ; B ; C" as its actions.
std::vector<std::string> SplitActions(std::string_view s) {
    std::vector<std::string> out;
    while (true) {
        const std::size_t sep = s.find(" ; ");
        out.emplace_back(s.substr(0, sep));
        if (sep == std::string_view::npos) return out;
        s.remove_prefix(sep + 3);
    }
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Whether a REM line's text looks like one of the lines above: "expect..." or "word: ...".
bool LooksLikeADirective(std::string_view l) {
    if (StartsWith(l, "expect")) return true;
    std::size_t i = 0;
    while (i < l.size() && l[i] >= 'a' && l[i] <= 'z')
        ++i;
    return i > 0 && i < l.size() && l[i] == ':';
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out.push_back(c == 'n' ? '\n' : c == 'r' ? '\r' : c);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// "PATH = TEXT" (or "PATH =" for an empty text).
FileSpec ParseFileSpec(std::string_view s) {
    std::size_t eq = s.find(" = ");
    if (eq == std::string_view::npos) {
        if (s.size() >= 2 && s.substr(s.size() - 2) == " =")
            return {std::string(s.substr(0, s.size() - 2)), {}};
        return {std::string(s), {}};
    }
    return {std::string(s.substr(0, eq)), Unescape(s.substr(eq + 3))};
}

Expectations ParseExpectations(const std::string& source) {
    Expectations ex;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view l = line;
        while (!l.empty() && l.front() == ' ')
            l.remove_prefix(1);
        if (!StartsWith(l, "REM ")) continue;
        l.remove_prefix(4);
        if (StartsWith(l, "args: ")) {
            ex.args = l.substr(6);
        } else if (StartsWith(l, "file: ")) {
            ex.files.push_back(ParseFileSpec(l.substr(6)));
        } else if (StartsWith(l, "dir: ")) {
            ex.dirs.push_back({std::string(l.substr(5)), {}});
        } else if (StartsWith(l, "cwd: ")) {
            ex.cwd = l.substr(5);
        } else if (StartsWith(l, "expect file: ")) {
            ex.expectFiles.push_back(ParseFileSpec(l.substr(13)));
        } else if (StartsWith(l, "expect no file: ")) {
            ex.expectNoFiles.push_back({std::string(l.substr(16)), {}});
        } else if (StartsWith(l, "expect dir: ")) {
            ex.expectDirs.push_back({std::string(l.substr(12)), {}});
        } else if (StartsWith(l, "expect cwd: ")) {
            ex.expectCwd = l.substr(12);
        } else if (StartsWith(l, "expect: ")) {
            ex.boxes.push_back("info: " + std::string(l.substr(8)));
        } else if (StartsWith(l, "expect warning: ")) {
            ex.boxes.push_back("warning: " + std::string(l.substr(16)));
        } else if (StartsWith(l, "expect error ")) {
            std::istringstream in{std::string(l.substr(13))};
            std::string at, lineWord;
            int code = 0, errorLine = 0;
            if (in >> code >> at >> lineWord >> errorLine && at == "at" && lineWord == "line" &&
                (in >> std::ws).eof()) {
                ex.errorCode = code;
                ex.errorLine = errorLine;
            } else {
                ex.unknown.push_back(line);
            }
        } else if (StartsWith(l, "program: ")) {
            const std::string_view rest = l.substr(9);
            const std::size_t blank = rest.rfind(' ');
            std::istringstream in{std::string(rest.substr(blank + 1))};
            std::int64_t runsMs = 0;
            if (blank != std::string_view::npos && in >> runsMs && in.eof()) {
                ex.programs.emplace_back(std::string(rest.substr(0, blank)), runsMs);
            } else {
                ex.unknown.push_back(line);
            }
        } else if (StartsWith(l, "expect started: ")) {
            ex.started.emplace_back(l.substr(16));
        } else if (StartsWith(l, "expect sound: ")) {
            ex.sounds.emplace_back(l.substr(14));
        } else if (StartsWith(l, "clipboard: ")) {
            ex.clipboardBefore = Unescape(l.substr(11));
        } else if (StartsWith(l, "expect clipboard: ")) {
            ex.clipboardAfter = Unescape(l.substr(18));
        } else if (l == "no display") {
            ex.noDisplay = true;
        } else if (StartsWith(l, "user: ")) {
            ex.userBatches.push_back(SplitActions(l.substr(6)));
        } else if (StartsWith(l, "expect window: ")) {
            ex.window = l.substr(15);
        } else if (StartsWith(l, "expect control ")) {
            std::string_view rest = l.substr(15);
            const std::size_t colon = rest.find(": ");
            std::istringstream in{std::string(rest.substr(0, colon))};
            int index = 0;
            if (colon != std::string_view::npos && in >> index && in.eof()) {
                ex.controls.emplace_back(index, std::string(rest.substr(colon + 2)));
            } else {
                ex.unknown.push_back(line);
            }
        } else if (StartsWith(l, "expect cursor: ")) {
            ex.cursor = l.substr(15);
        } else if (StartsWith(l, "expect var %") && l.size() > 12) {
            VarExpectation v{static_cast<char32_t>(l[12]), true, {}};
            std::string_view rest = l.substr(13);
            if (rest == " unset") {
                v.set = false;
            } else if (StartsWith(rest, " = ")) {
                v.text = rest.substr(3);
            } else if (rest == " =") {
                v.text.clear();
            } else {
                ex.unknown.push_back(line);
                continue;
            }
            ex.vars.push_back(v);
        } else if (LooksLikeADirective(l)) {
            ex.unknown.push_back(line);
        }
    }
    return ex;
}

// Lines that look like expectations but are not written as any rule reads them: each would
// expect nothing at all if it were passed over.
TEST(ScriptExpectations, LinesNoRuleTakesAreReported) {
    const char* const cases[] = {
        "REM expects: 1",                // misspelt word
        "REM expect:1",                  // no blank after the colon
        "REM expect info: 1",            // no such kind of box
        "REM expect eror 12 at line 3",  // misspelt word
        "REM expect error 12 at 3",      // "line" left out
        "REM expect error twelve at line 3",
        "REM expect error 12 at line 3 4",
        "REM expect var %A == 1",
        "REM expect var %A unset now",
        "REM expect var %",
        "REM expect control x: text",
        "REM expect control 3 text",
        "REM program: notepad soon",
        "REM fle: a.txt = text",  // misspelt directive
    };
    for (const char* text : cases) {
        const Expectations ex = ParseExpectations(std::string("INFO 1\n") + text + "\n");
        EXPECT_EQ(ex.unknown, std::vector<std::string>{text}) << text;
    }
    // Comments and the lines the rules take are not reported.
    const Expectations ex = ParseExpectations(
        "REM A comment: with a colon\nREM the end\nREM expect: 1\nREM expect error 12 at line 3\n"
        "REM expect var %A = 1\nREM expect var %B unset\nREM expect control 2: x\n"
        "REM program: notepad 100\nREM file: a.txt = text\n");
    EXPECT_EQ(ex.unknown, std::vector<std::string>{});
    EXPECT_EQ(ex.errorCode, 12);
    EXPECT_EQ(ex.errorLine, 3);
    EXPECT_EQ(ex.programs.size(), 1u);
    EXPECT_EQ(ex.controls.size(), 1u);
    EXPECT_EQ(ex.vars.size(), 2u);
}

std::string Describe(const std::vector<std::string>& boxes) {
    std::string s;
    for (const auto& b : boxes)
        s += "    " + b + "\n";
    return s.empty() ? "    (none)\n" : s;
}

// The error code whose message the error dialog showed (-1 for a message of no code).
int CodeOfMessage(const std::string& message) {
    for (int code = 1; code <= 254; ++code) {
        if (engine::ErrorMessage(code) == message) return code;
    }
    return -1;
}

class ScriptTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScriptTest, Runs) {
    const fs::path path = GetParam();
    const std::string source = brenvik::testing::ReadFile(path);
    const Expectations ex = ParseExpectations(source);
    for (const std::string& line : ex.unknown)
        ADD_FAILURE() << "no rule takes the line: " << line;

    EngineFixture f;
    FakeRunView view;
    f.Load(source);
    f.engine.scriptFileName = engine::TextFromUtf8(path.filename().string());
    f.engine.programCommandLine =
        engine::TextFromUtf8(path.filename().string() + (ex.args.empty() ? "" : " " + ex.args));
    for (const FileSpec& d : ex.dirs)
        f.files.addDirectory(d.path);
    for (const FileSpec& file : ex.files)
        f.files.addFile(file.path, file.text);
    if (!ex.cwd.empty()) {
        f.files.addDirectory(ex.cwd);
        f.files.setCurrentDirectory(ex.cwd);
    }
    for (const auto& [name, runsMs] : ex.programs)
        f.programs.add(name, runsMs);
    if (ex.clipboardBefore) f.clipboard.contents = ex.clipboardBefore;
    std::vector<std::string> started;
    f.programs.setStartedHook([&](std::uint32_t, platform::ShowCommand) {
        started.push_back("at " + std::to_string(f.clock.nowMs) + ": " +
                          platform::FakeProgramLauncher::Describe(f.programs.started.back()));
    });
    f.dialogs.available = !ex.noDisplay;
    engine::RunControl control(f.engine, view);
    control.startUnattended();
    // Deliver ticks in virtual time until the run is over; a run that still waits after a day of
    // virtual time is stuck. While it waits in WAIT EVENT, the user acts first.
    // One batch for each such wait.
    std::size_t batch = 0;
    bool acted = false;
    for (int i = 0; i < 100000 && !view.quitPosted; ++i) {
        if (!acted && f.engine.state.eventWait && batch < ex.userBatches.size()) {
            for (const std::string& action : ex.userBatches[batch]) {
                std::string why;
                EXPECT_TRUE(PerformUserAction(f.dialogs, action, why)) << why;
            }
            ++batch;
            acted = true;
            continue;
        }
        if (!f.timer.tickNow()) break;
        acted = false;
    }
    EXPECT_EQ(batch, ex.userBatches.size()) << "user actions left over";

    std::vector<std::string> shown;
    for (const auto& b : f.messageBox.shown) {
        const bool info = (b.style & 0xF0) == platform::kMbIconInformation;
        shown.push_back((info ? "info: " : "warning: ") + b.text);
    }
    EXPECT_EQ(shown, ex.boxes) << "expected boxes:\n"
                               << Describe(ex.boxes) << "shown:\n"
                               << Describe(shown);

    int code = 0;
    int line = 0;
    if (!view.errors.empty()) {
        code = CodeOfMessage(view.errors.back().message);
        line = view.errors.back().lineNumber;
    }
    EXPECT_EQ(code, ex.errorCode) << "error shown: "
                                  << (view.errors.empty() ? "none" : view.errors.back().message)
                                  << " at line " << line;
    if (ex.errorCode != 0) {
        EXPECT_EQ(line, ex.errorLine) << "line of error " << code;
    }
    EXPECT_GT(view.quitPosted, 0) << "the run did not end";

    EXPECT_EQ(started, ex.started) << "expected programs:\n"
                                   << Describe(ex.started) << "started:\n"
                                   << Describe(started);
    std::vector<std::string> sounds;
    for (const auto& p : f.sound.played)
        sounds.push_back(platform::FakeSound::Describe(p));
    EXPECT_EQ(sounds, ex.sounds) << "expected sounds:\n"
                                 << Describe(ex.sounds) << "played:\n"
                                 << Describe(sounds);
    if (ex.clipboardAfter) {
        EXPECT_EQ(f.clipboard.contents.value_or("(no text)"), *ex.clipboardAfter);
    }

    for (const FileSpec& file : ex.expectFiles) {
        EXPECT_TRUE(f.files.hasFile(file.path)) << "no file " << file.path;
        EXPECT_EQ(f.files.contents(file.path), file.text) << "contents of " << file.path;
    }
    for (const FileSpec& file : ex.expectNoFiles) {
        EXPECT_FALSE(f.files.hasFile(file.path)) << "file " << file.path << " is there";
    }
    for (const FileSpec& d : ex.expectDirs) {
        EXPECT_TRUE(f.files.hasDirectory(d.path)) << "no directory " << d.path;
    }
    if (!ex.expectCwd.empty()) {
        EXPECT_EQ(f.files.currentDirectory(), ex.expectCwd);
    }

    if (ex.window || !ex.controls.empty()) {
        ASSERT_FALSE(f.dialogs.windows.empty()) << "no dialog was made";
        const platform::FakeDialogToolkit::Window& w = *f.dialogs.windows.back();
        if (ex.window) {
            EXPECT_EQ(platform::FakeDialogToolkit::Describe(w), *ex.window);
        }
        for (const auto& [index, text] : ex.controls) {
            std::string found = "(no control " + std::to_string(index) + ")";
            for (const auto& c : w.controls)
                if (c->index == index) found = platform::FakeDialogToolkit::Describe(*c);
            EXPECT_EQ(found, text);
        }
    }
    if (ex.cursor) {
        const bool hourglass = f.cursor.shape() == platform::Cursor::Shape::kHourglass;
        EXPECT_EQ(hourglass ? "hourglass" : "arrow", *ex.cursor);
    }

    for (const VarExpectation& v : ex.vars) {
        const int slot = engine::VarSlot(v.name);
        ASSERT_NE(slot, 0) << "not a variable: " << static_cast<char>(v.name);
        EXPECT_EQ(f.engine.vars.isSet(slot), v.set) << "%" << static_cast<char>(v.name);
        if (v.set) {
            EXPECT_EQ(f.Var(v.name), v.text) << "%" << static_cast<char>(v.name);
        }
    }
}

std::vector<fs::path> ScriptFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(BRENVIK_SCRIPT_DIR)) {
        if (entry.path().extension() == ".vlt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string TestName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(ScriptFiles()), TestName);

}  // namespace
}  // namespace brenvik::testing
