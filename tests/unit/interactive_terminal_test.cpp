// The interactive functions in vlt: the input box and the message box answer from standard
// input, the file dialog is not there; and the whole of vlt run on a script that asks.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/terminal_file_dialog.h"
#include "console/terminal_input_box.h"
#include "console/terminal_message_box.h"
#include "console/vlt_app.h"
#include "tests/support/files.h"
#include "tests/support/temp_stream.h"

namespace brenvik::console {
namespace {

namespace fs = std::filesystem;

using testing::ReadBack;

TEST(InteractiveTerminal, InputBoxReadsOneLine) {
    struct Case {
        std::string input;
        bool ok;
        std::string text;  // the field afterwards; "Smith" before
        std::string rest;  // what is left of the input for the next question
    };
    const std::vector<Case> cases = {
        {"Jones\n", true, "Jones", ""},
        {"Jones\nnext\n", true, "Jones", "next\n"},
        {"Jones", true, "Jones", ""},      // the last line without its line break
        {"Jones\r\n", true, "Jones", ""},  // a carriage return before the break is not text
        {"\n", true, "Smith", ""},         // Enter alone keeps the default and is OK
        {"", false, "Smith", ""},          // the end of input is Cancel
        {"grüß dich\n", true, "grüß dich", ""},
    };
    for (const Case& c : cases) {
        std::FILE* in = testing::StreamOf(c.input);
        std::FILE* err = std::tmpfile();
        TerminalInputBox box(in, err);
        std::string text = "Smith";
        EXPECT_EQ(box.ask("Title", "Name?", text), c.ok) << c.input;
        EXPECT_EQ(text, c.text) << c.input;
        std::string rest;
        for (int ch; (ch = std::fgetc(in)) != EOF;)
            rest.push_back(static_cast<char>(ch));
        EXPECT_EQ(rest, c.rest) << c.input;
        std::fclose(in);
        const std::string shown = ReadBack(err);
        EXPECT_EQ(shown.rfind("Title: Name? [Smith] ", 0), 0u) << shown;
    }
}

TEST(InteractiveTerminal, MessageBoxQuestionsAndFileDialog) {
    struct Case {
        std::string input;
        int style;
        int answer;
    };
    using namespace platform;
    const std::vector<Case> cases = {
        {"y\n", 0x24, kIdYes}, {"yes\n", 0x24, kIdYes},  {"Y\r\n", 0x24, kIdYes},
        {"n\n", 0x24, kIdNo},  {"\n", 0x24, kIdNo},      {"", 0x24, kIdNo},
        {"y\n", 0x21, kIdOk},  {"n\n", 0x21, kIdCancel}, {"", 0x21, kIdCancel},
    };
    for (const Case& c : cases) {
        std::FILE* in = testing::StreamOf(c.input);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        TerminalMessageBox box(in, out, err);
        EXPECT_EQ(box.show("Go on?", "Script", c.style), c.answer) << c.input;
        std::fclose(in);
        EXPECT_EQ(ReadBack(out), "");
        EXPECT_NE(ReadBack(err).find("Script: Go on?"), std::string::npos);
    }

    std::FILE* err = std::tmpfile();
    TerminalFileDialog dialog(err);
    std::string file = "/home/ann/a.txt";
    EXPECT_FALSE(dialog.open("Open a text", "TXT file (*.txt)|*.txt", file));
    EXPECT_EQ(file, "/home/ann/a.txt");
    const std::string message = ReadBack(err);
    EXPECT_NE(message.find("not available"), std::string::npos) << message;
    EXPECT_NE(message.find("Open a text"), std::string::npos) << message;
}

// vlt itself on a script that asks three questions and opens the file dialog.
TEST(InteractiveTerminal, VltAnswersFromStandardInput) {
    const brenvik::testing::TempDir dir("interactive_vlt");
    const fs::path script = dir.file("ask.vlt");
    std::ofstream(script) << "TITLE Asking\n"
                             "%A = @INPUT(Name?,Smith)\n"
                             "%B = @OK()\n"
                             "%C = @ASK(Continue?)\n"
                             "%D = @INPUT(Town?,Oslo)\n"
                             "%E = @OK()\n"
                             "%F = @FILEDLG(*.txt,Open)\n"
                             "INFO [%A|%B|%C|%D|%E|%F]\n"
                             "REM vlt has the system's figures: free memory is not 0.\n"
                             "INFO [@ZERO(@SYSINFO(FREEMEM))]\n";
    struct Case {
        std::string input;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"Jones\ny\nBergen\n", "[Jones|1|1|Bergen|1|]\n[]\n"},
        {"Jones\nn\n\n", "[Jones|1||Oslo|1|]\n[]\n"},
        // The input ends after the first answer: No, and the default with Cancel.
        {"Jones\n", "[Jones|1||Oslo||]\n[]\n"},
        {"", "[Smith|||Oslo||]\n[]\n"},
    };
    for (const Case& c : cases) {
        std::FILE* in = testing::StreamOf(c.input);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(RunVlt({script.string()}, in, out, err), 0) << c.input;
        std::fclose(in);
        EXPECT_EQ(ReadBack(out), c.out) << c.input;
        const std::string e = ReadBack(err);
        EXPECT_NE(e.find("Asking: Name? [Smith]"), std::string::npos) << e;
        EXPECT_NE(e.find("Asking: Continue? [y/N]"), std::string::npos) << e;
        EXPECT_NE(e.find("file dialog"), std::string::npos) << e;
    }
}

}  // namespace
}  // namespace brenvik::console
