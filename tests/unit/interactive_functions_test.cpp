// @ASK, @QUERY, @INPUT, @FILEDLG, @CLIPBRD and the key texts, against the fake boxes.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/error_codes.h"
#include "engine/text_codec.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"

namespace brenvik::functions {
namespace {

using testing::EngineFixture;

// The UTF-8 form of a text of character codes, the codes 228..255 standing for their key
// characters U+F0E4..U+F0FF.
std::string Codes(std::u32string_view codes) {
    std::u32string chars(codes);
    for (char32_t& c : chars) {
        if (c >= 228 && c <= 255) c += 0xF000;
    }
    return engine::EncodeUtf8(chars);
}

TEST(InteractiveFunctions, AskAndQueryBoxes) {
    struct Case {
        std::string text;
        std::vector<int> answers;  // the buttons the user chooses, in order
        std::string result;
        bool ok;  // okFlag afterwards; it is false before
        int error = 0;
        std::vector<std::pair<std::string, int>> boxes;  // text and style of each box shown
    };
    using platform::kIdCancel;
    using platform::kIdNo;
    using platform::kIdOk;
    using platform::kIdYes;
    const std::vector<Case> cases = {
        {"@ASK(Continue?)", {kIdYes}, "1", true, 0, {{"Continue?", 0x24}}},
        {"@ASK(Continue?)", {kIdNo}, "", false, 0, {{"Continue?", 0x24}}},
        {"@ASK(Continue?)@OK()", {kIdNo}, "", false, 0, {{"Continue?", 0x24}}},
        {"@ASK(Continue?)", {kIdCancel}, "", false, 0, {{"Continue?", 0x24}}},
        {"@QUERY(Delete it?)", {kIdOk}, "1", true, 0, {{"Delete it?", 0x21}}},
        {"@QUERY(Delete it?)", {kIdCancel}, "", false, 0, {{"Delete it?", 0x21}}},
        {"@QUERY(\"a, b\")", {kIdOk}, "1", true, 0, {{"a, b", 0x21}}},
        {"@ASK(one)@ASK(two)", {kIdYes, kIdNo}, "1", false, 0, {{"one", 0x24}, {"two", 0x24}}},
        // An empty question: error 2, no box, okFlag as it was.
        {"@QUERY()", {}, "", false, engine::kMissingParameter, {}},
        {"@ASK(   )", {}, "", false, engine::kMissingParameter, {}},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.engine.state.okFlag = false;
        f.engine.state.title = engine::Text(U"My script");
        f.messageBox.answers.assign(c.answers.begin(), c.answers.end());
        testing::ExpectCall(f, c.text, c.result, c.ok, c.error);
        ASSERT_EQ(f.messageBox.shown.size(), c.boxes.size()) << c.text;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(f.messageBox.shown[i].text, c.boxes[i].first) << c.text;
            EXPECT_EQ(f.messageBox.shown[i].style, c.boxes[i].second) << c.text;
            EXPECT_EQ(f.messageBox.shown[i].caption, "My script") << c.text;
        }
    }
}

TEST(InteractiveFunctions, InputBox) {
    const std::string long70(70, 'p');
    struct Case {
        std::string text;
        std::optional<std::string> answer;  // typed and OK, or Cancel
        std::string result;
        bool ok;
        int error = 0;
        std::string prompt = "Name?";  // as the box shows it
        std::string field = "Smith";   // the text in the field as the box opens
    };
    const std::vector<Case> cases = {
        {"@INPUT(Name?,Smith)", std::nullopt, "Smith", false},
        {"@INPUT(Name?,Smith)", "Jones", "Jones", true},
        {"@OK(@INPUT(Name?,Smith))", std::nullopt, "", false},
        {"@OK(@INPUT(Name?,Smith))", "Jones", "1", true},
        {"@INPUT(Name?,Smith)", "", "", true},  // the field emptied and OK
        {"[@INPUT(Name?,\" Smith \")]", std::nullopt, "[ Smith ]", false, 0, "Name?", " Smith "},
        {"@INPUT(Name?)", "grüß", "grüß", true, 0, "Name?", ""},
        {"@INPUT(Name?,Smith)", std::string(300, 'x'), std::string(255, 'x'), true},
        {"@INPUT(" + long70 + ",Smith)", std::nullopt, "Smith", false, 0, std::string(63, 'p')},
        // An empty prompt: error 11, no box, and the default is not read (it stays in the line).
        {"@INPUT(,abc)", std::nullopt, "abc)", true, engine::kMissingFunctionArguments, ""},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.engine.state.title = engine::Text(U"Asking");
        f.inputBox.answers.push_back(c.answer);
        testing::ExpectCall(f, c.text, c.result, c.ok, c.error);
        if (c.error != 0) {
            EXPECT_TRUE(f.inputBox.shown.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(f.inputBox.shown.size(), 1u) << c.text;
        EXPECT_EQ(f.inputBox.shown[0].caption, "Asking");
        EXPECT_EQ(f.inputBox.shown[0].prompt, c.prompt) << c.text;
        EXPECT_EQ(f.inputBox.shown[0].text, c.field) << c.text;
    }
    // A host without an input box answers as Cancel.
    EngineFixture f;
    f.engine.platform.inputBox = nullptr;
    EXPECT_EQ(f.Param("@INPUT(Name?,Smith)"), "Smith");
    EXPECT_FALSE(f.engine.state.okFlag);
}

TEST(InteractiveFunctions, FileDialogBuildsFiltersAndRemembersItsSettings) {
    struct Step {
        std::string text;
        std::optional<std::string> answer;  // the file chosen, or Cancel
        std::string result;
        std::string title, filter, fileName;  // what the dialog opened with
    };
    // One interpreter through all the steps: title and file carry over from call to call.
    const std::vector<Step> steps = {
        {"@FILEDLG(,)", std::nullopt, "", "Choose File", "", ""},
        {"@FILEDLG(*.txt,Open a text)", "/home/ann/a.txt", "/home/ann/a.txt", "Open a text",
         "TXT file (*.txt)|*.txt", ""},
        {"@FILEDLG(*.*,)", std::nullopt, "", "Open a text", "* file (*.*)|*.*", "/home/ann/a.txt"},
        {"@FILEDLG(*.html,)", "/srv/b c.html", "/srv/b c.html", "Open a text",
         "HTM file (*.html)|*.html", "/home/ann/a.txt"},
        {"@filedlg(*.Txt)", std::nullopt, "", "Open a text", "TXT file (*.Txt)|*.Txt",
         "/srv/b c.html"},
        {"@FILEDLG(Text|*.txt|All|*.*,Pick one)", "/x", "/x", "Pick one", "Text|*.txt|All|*.*",
         "/srv/b c.html"},
        {"@FILEDLG(*.c,)", std::nullopt, "", "Pick one", "C file (*.c)|*.c", "/x"},
        {"@FILEDLG(*.,)", std::nullopt, "", "Pick one", " file (*.)|*.", "/x"},
        {"@FILEDLG(txt,)", std::nullopt, "", "Pick one", "txt", "/x"},
    };
    EngineFixture f;
    f.engine.state.okFlag = false;
    for (const Step& s : steps) {
        f.fileDialog.answers.push_back(s.answer);
        const std::size_t before = f.fileDialog.shown.size();
        EXPECT_EQ(f.Param(s.text), s.result) << s.text;
        ASSERT_EQ(f.fileDialog.shown.size(), before + 1) << s.text;
        const auto& shown = f.fileDialog.shown.back();
        EXPECT_EQ(shown.title, s.title) << s.text;
        EXPECT_EQ(shown.filter, s.filter) << s.text;
        EXPECT_EQ(shown.fileName, s.fileName) << s.text;
        EXPECT_FALSE(f.engine.state.okFlag) << s.text << ": okFlag is left alone";
        EXPECT_EQ(f.engine.state.errorCode, 0) << s.text;
    }
    // Without a file dialog the answer is a cancel, and the settings still change.
    f.engine.platform.fileDialog = nullptr;
    EXPECT_EQ(f.Param("@FILEDLG(*.ini,Settings)"), "");
    f.engine.platform.fileDialog = &f.fileDialog;
    f.Param("@FILEDLG(*.ini,)");
    EXPECT_EQ(f.fileDialog.shown.back().title, "Settings");
    EXPECT_EQ(f.fileDialog.shown.back().fileName, "/x");
}

TEST(InteractiveFunctions, ClipboardText) {
    struct Case {
        std::optional<std::string> contents;  // nothing: no text on the clipboard
        bool available;
        std::string text;
        std::string result;
        bool ok;  // okFlag afterwards; it is true before
    };
    const std::vector<Case> cases = {
        {"hello", true, "@CLIPBRD()", "hello", true},
        {"grüß, world", true, "[@CLIPBRD(ignored)]", "[grüß, world]", true},
        {std::nullopt, true, "[@CLIPBRD()]", "[]", true},  // a picture, say
        {"x", false, "[@CLIPBRD()]", "[]", true},          // no clipboard at all
        {std::string(300, 'c'), true, "@CLIPBRD()", std::string(255, 'c'), true},
        {"hello", true, "@CLIPBRD(@CHR(x))", "hello", false},  // the argument is evaluated
    };
    for (const Case& c : cases) {
        EngineFixture f;
        platform::FakeClipboard clipboard;
        clipboard.contents = c.contents;
        clipboard.available = c.available;
        f.engine.platform.clipboard = &clipboard;
        EXPECT_EQ(f.Param(c.text), c.result) << c.text;
        EXPECT_EQ(f.engine.state.okFlag, c.ok) << c.text;
    }
    EngineFixture f;
    f.engine.platform.clipboard = nullptr;
    EXPECT_EQ(f.Param("[@CLIPBRD()]"), "[]");
}

TEST(InteractiveFunctions, KeyNames) {
    struct Case {
        std::string name;
        int code;  // 0: error 13
    };
    const std::vector<Case> cases = {
        // Function keys: F and a number 1..12 in the next two characters.
        {"F1", 228},
        {"f1", 228},
        {"F9", 236},
        {"F10", 237},
        {"F12", 239},
        {"f12", 239},
        {"F123", 239},
        {"F01", 228},
        {"F1X", 0},
        {"F13", 0},
        {"F0", 0},
        {"F", 0},
        {"FX", 0},
        {"F-1", 0},
        // Whole names, in either case.
        {"HOME", 240},
        {"end", 241},
        {"UP", 242},
        {"DOWN", 243},
        {"LEFT", 244},
        {"RIGHT", 245},
        {"PGUP", 246},
        {"PGDN", 247},
        {"INS", 248},
        {"DEL", 249},
        {"del", 249},
        // Pieces found at the start of a cell.
        {"PG", 246},
        {"DO", 243},
        {"RIGH", 245},
        {"HO", 240},
        {"IN", 248},
        // Pieces whose first occurrence starts inside a cell.
        {"OME", 240},
        {"D", 241},
        {"T", 244},
        {"N", 241},
        {"P", 242},
        {"S", 248},
        {"E", 240},
        {"I", 245},
        // Not in the table.
        {"XYZ", 0},
        {"", 0},
        {"ESC", 0},
        {"HOMEX", 0},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.engine.state.okFlag = false;
        const std::string text = "@KEY(" + c.name + ")";
        const std::string expected = c.code == 0 ? "" : Codes(std::u32string(1, char32_t(c.code)));
        EXPECT_EQ(f.Param(text), expected) << text;
        EXPECT_EQ(f.engine.state.errorCode, c.code == 0 ? engine::kInvalidFunctionArgument : 0)
            << text;
        EXPECT_FALSE(f.engine.state.okFlag) << text << ": okFlag is left alone";
    }
}

TEST(InteractiveFunctions, ModifierKeyTexts) {
    struct Case {
        std::string text;
        std::u32string result;
    };
    const std::vector<Case> cases = {
        {"@SHIFT(a)", {250, U'a', 251}},
        {"@CTRL(c)", {252, U'c', 253}},
        {"@ALT(f)", {254, U'f', 255}},
        {"@ALT()", {254, 255}},
        {"@SHIFT(\"a, b\")", {250, U'a', U',', U' ', U'b', 251}},
        {"@CTRL(@SHIFT(@KEY(F1)))", {252, 250, 228, 251, 253}},
        {"@ALT(@KEY(DEL))x", {254, 249, 255, U'x'}},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        EXPECT_EQ(f.Param(c.text), Codes(c.result)) << c.text;
        EXPECT_EQ(f.engine.state.errorCode, 0) << c.text;
        EXPECT_TRUE(f.engine.state.okFlag) << c.text;
    }
}

}  // namespace
}  // namespace brenvik::functions
