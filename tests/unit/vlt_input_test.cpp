// vlt on whatever a user may hand it: every input ends normally or with a language error, never
// with a crash or a hang, and vlt's own failures use their exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/vlt_app.h"
#include "tests/support/files.h"
#include "tests/support/temp_stream.h"

namespace brenvik::console {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

using testing::ReadBack;

Outcome Vlt(const std::vector<std::string>& args) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunVlt(args, in, out, err);
    std::fclose(in);
    return {status, ReadBack(out), ReadBack(err)};
}

class VltInput : public ::testing::Test {
  protected:
    brenvik::testing::TempDir dir{"vlt_input"};

    std::string Write(const std::string& name, const std::string& bytes) {
        return dir.write(name, bytes);
    }
};

TEST_F(VltInput, AnEmptyFileSaysSoAndEndsNormally) {
    const Outcome o = Vlt({Write("empty.vlt", "")});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "Script file is empty\n");
    EXPECT_EQ(o.out, "");
}

TEST_F(VltInput, AVeryLongLineIsCutTo255Characters) {
    const Outcome o = Vlt({Write("long.vlt", "INFO " + std::string(99995, 'a'))});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string(250, 'a') + "\n");
}

TEST_F(VltInput, NulBytesAreOrdinaryCharacters) {
    // A line of one NUL is skipped like any one-character line; two of them are a command word
    // that names no command.
    const Outcome o = Vlt({Write("nul.vlt", std::string("INFO a\0b\n\0\nINFO c\n\0\0\n", 21))});
    EXPECT_EQ(o.out, std::string("a\0b\n", 4) + "c\n");
    EXPECT_EQ(o.status, 1);
}

TEST_F(VltInput, InvalidUtf8IsReadAsWindows1252) {
    const Outcome o = Vlt({Write("latin.vlt", "INFO caf\xe9 \x80\n")});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "caf\xc3\xa9 \xe2\x82\xac\n");
}

TEST_F(VltInput, BinaryGarbageEndsWithALanguageError) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(4096, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng());
        const Outcome o = Vlt({Write("binary.vlt", bytes)});
        EXPECT_GE(o.status, 0);
        EXPECT_LE(o.status, 21) << o.err;
    }
}

TEST_F(VltInput, AnErrorIsReportedWithFileLineMessageAndTheLineAsWritten) {
    const std::string path = Write("bad.vlt", "INFO ok\n   GOTO   nowhere  \n");
    const Outcome o = Vlt({path});
    EXPECT_EQ(o.status, 12);
    EXPECT_EQ(o.out, "ok\n");
    // Under the line as shown (without its blanks), a caret at the label and a hint.
    EXPECT_EQ(o.err, path +
                         ":2: Label not found\nGOTO   nowhere\n       ^\n"
                         "hint: the label :NOWHERE does not exist (help: key_GOTO)\n");
}

TEST_F(VltInput, TheCommandLineFillsTheVariables) {
    const std::string path = Write("args.vlt", "INFO [%2][%3][%4]\n");
    const Outcome o = Vlt({path, "one", "two words", ""});
    EXPECT_EQ(o.out, "[one][two words][]\n");
}

TEST(VltUsage, OwnFailuresUseSysexitsStatuses) {
    EXPECT_EQ(Vlt({}).status, kExitUsage);
    EXPECT_NE(Vlt({}).err.find("usage: vlt SCRIPT"), std::string::npos);
    EXPECT_EQ(Vlt({"--bogus"}).status, kExitUsage);
    const Outcome help = Vlt({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: vlt SCRIPT"), std::string::npos);
    const Outcome version = Vlt({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vlt (Brenvik) ", 0), 0u);
    const Outcome missing = Vlt({"/nonexistent/dir/script.vlt"});
    EXPECT_EQ(missing.status, kExitNoInput);
    EXPECT_NE(missing.err.find("cannot read script '/nonexistent/dir/script.vlt'"),
              std::string::npos);
    const Outcome directory = Vlt({"/"});
    EXPECT_EQ(directory.status, kExitNoInput);
}

// Standard output that cannot be written (a full disk: /dev/full; a stream not open for writing)
// ends vlt with 74 and a message, whether the failure comes with a line's flush or only with the
// final one; a script error that ended the run keeps its code.
TEST_F(VltInput, OutputThatCannotBeWrittenEndsWith74) {
    const struct {
        const char* device;
        const char* mode;
        const char* script;
        int status;
    } cases[] = {
        {"/dev/full", "w", "INFO one\nINFO two\n", kExitIoError},
        {"/dev/null", "r", "INFO one\n", kExitIoError},
        {"/dev/full", "w", "INFO one\nGOTO nowhere\n", 12},
    };
    for (const auto& c : cases) {
        const std::string path = Write("out.vlt", c.script);
        std::FILE* in = std::tmpfile();
        std::FILE* out = std::fopen(c.device, c.mode);
        std::FILE* err = std::tmpfile();
        ASSERT_NE(out, nullptr);
        const int status = RunVlt({path}, in, out, err);
        std::fclose(in);
        std::fclose(out);
        const std::string said = ReadBack(err);
        EXPECT_EQ(status, c.status) << c.device << " " << c.script;
        EXPECT_NE(said.find("vlt: cannot write standard output: "), std::string::npos) << said;
        // Said once, however many lines were lost.
        EXPECT_EQ(said.find("cannot write", said.find("cannot write") + 1), std::string::npos);
    }
}

// The sample the README starts with.
TEST(VltExamples, HelloGreetsTheNameGiven) {
    const std::string hello = std::string(BRENVIK_SOURCE_DIR) + "/examples/hello.vlt";
    const Outcome named = Vlt({hello, "World"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, "Hello, World!\nCounting to five:\n  1\n  2\n  3\n  4\n  5\n");
    const Outcome unnamed = Vlt({hello});
    EXPECT_EQ(unnamed.out.substr(0, 14), "Hello, world!\n");
}

}  // namespace
}  // namespace brenvik::console
