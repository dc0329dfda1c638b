// Controls inside other programs' windows against a fake accessibility tree: how a control is
// named and found, the references LIST CONTROLS writes, WINDOW PRESS and SETTEXT, @CTLTEXT and
// @CTLEXISTS, and which window's tree is asked for.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/controls/control_name.h"
#include "desktop/controls/controls.h"
#include "engine/error_codes.h"
#include "engine/text_codec.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"

namespace brenvik::desktop {
namespace {

using platform::ControlNode;
using platform::ControlRole;
using platform::FakeAccessibility;
using testing::EngineFixture;

// The tests write their texts as UTF-8 literals, while the parser and the references work on
// UTF-32, so each literal goes through the engine's own decoder first.
std::u32string U(std::string_view utf8) {
    return engine::DecodeExternal(utf8);
}

// A control text is an optional role word before the first colon, a name, and an optional index
// after the last "#". "checkbox:Wrap lines#2" gives the role check box, the name "Wrap lines" and
// the index 2. A part that does not fit its form stays in the name instead of being refused; only
// an index out of range makes the text invalid.
TEST(ControlNames, PartsAndTheirEdges) {
    struct Case {
        std::string text;
        bool valid;
        // True when the text has no role word, so that a control of whatever role may match by its
        // name.
        bool anyRole;
        ControlRole role;
        std::string name;
        // Counted from 1, which is also the value when the text gives none. The accepted range
        // ends at 32767; 0, 32768 and a number too long for an int are refused.
        int index;
    };
    const std::vector<Case> cases = {
        {"Save", true, true, ControlRole::kOther, "Save", 1},
        {"button:Save", true, false, ControlRole::kButton, "Save", 1},
        {"BUTTON:Save", true, false, ControlRole::kButton, "Save", 1},
        {"edit:", true, false, ControlRole::kEdit, "", 1},
        {"edit:#3", true, false, ControlRole::kEdit, "", 3},
        {"checkbox:Wrap lines#2", true, false, ControlRole::kCheckBox, "Wrap lines", 2},
        // Not a role word: the colon belongs to the name.
        {"File name:", true, true, ControlRole::kOther, "File name:", 1},
        {"buton:Save", true, true, ControlRole::kOther, "buton:Save", 1},
        {"label:Name:", true, false, ControlRole::kLabel, "Name:", 1},
        // Only a last "#" and digits is an index.
        {"Track #2#1", true, true, ControlRole::kOther, "Track #2", 1},
        {"Item #x", true, true, ControlRole::kOther, "Item #x", 1},
        {"#", true, true, ControlRole::kOther, "#", 1},
        {"button:OK#32767", true, false, ControlRole::kButton, "OK", 32767},
        {"button:OK#0", false, false, ControlRole::kOther, "", 0},
        {"button:OK#32768", false, false, ControlRole::kOther, "", 0},
        {"button:OK#99999999999999999999", false, false, ControlRole::kOther, "", 0},
    };
    for (const Case& c : cases) {
        ControlName n;
        ASSERT_EQ(ParseControlName(U(c.text), n), c.valid) << c.text;
        // What the parser leaves in n for a refused text is not checked, so the name, role and
        // index in those rows are only fillers.
        if (!c.valid) continue;
        EXPECT_EQ(n.anyRole, c.anyRole) << c.text;
        // With anyRole set the role carries no meaning, and the kOther in those rows is not
        // compared.
        if (!c.anyRole) {
            EXPECT_EQ(n.role, c.role) << c.text;
        }
        EXPECT_EQ(n.name, U(c.name)) << c.text;
        EXPECT_EQ(n.index, c.index) << c.text;
    }
}

// Walks the enumeration by number, which needs the roles to run from 0 without gaps and kCount to
// stay last. A role added without a word, or with a word that belongs to another role, fails here.
TEST(ControlNames, EveryRoleHasAWordThatNamesItBack) {
    for (int r = 0; r < static_cast<int>(ControlRole::kCount); ++r) {
        const auto role = static_cast<ControlRole>(r);
        const std::string_view word = RoleWord(role);
        // Starts at a value that is no role of the loop, so a lookup that reports success without
        // writing its result is noticed.
        ControlRole back = ControlRole::kCount;
        ASSERT_TRUE(RoleOfWord(std::u32string(word.begin(), word.end()), back)) << word;
        EXPECT_EQ(back, role) << word;
    }
}

// A tree with repeats, unnamed controls and a name that ends like an index.
std::vector<ControlNode> SampleTree() {
    // The lookup tests expect positions in this list, counted from 0: the unnamed edit fields are
    // 2 and 4, "Street" is 3, the two OK buttons are 5 and 6. Inserting or moving a node shifts
    // those numbers.
    return {
        {ControlRole::kPanel, "", 1},        {ControlRole::kLabel, "Name:", 2},
        {ControlRole::kEdit, "", 2},         {ControlRole::kEdit, "Street", 2},
        {ControlRole::kEdit, "", 2},         {ControlRole::kButton, "OK", 2},
        {ControlRole::kButton, "ok", 2},     {ControlRole::kLabel, "Track #2", 2},
        {ControlRole::kCheckBox, "Wrap", 3}, {ControlRole::kButton, "Cancel", 1},
    };
}

// Names are compared whole and without regard to case, so "Canc" finds nothing and "button:OK#2"
// is the button "ok" at 6. A role with an empty name matches each control of that role, named or
// not: "edit:#2" is "Street" at 3, and "edit:#3" the unnamed field at 4.
TEST(ControlLookup, FirstMatchInTreeOrderOrTheIndexed) {
    const std::vector<ControlNode> tree = SampleTree();
    // The number is the expected position in the tree; -1 means that no control matches, or fewer
    // than the index asks for.
    const std::vector<std::pair<std::string, int>> cases = {
        {"OK", 5},     {"button:ok", 5},     {"button:OK#2", 6}, {"button:OK#3", -1},
        {"edit:", 2},  {"edit:#2", 3},       {"edit:#3", 4},     {"edit:#4", -1},
        {"Street", 3}, {"label:Street", -1}, {"Name:", 1},       {"Cancel", 9},
        {"Canc", -1},  {"checkbox:wrap", 8}, {"Wrap#2", -1},     {"panel:", 0},
    };
    for (const auto& [text, at] : cases) {
        ControlName n;
        ASSERT_TRUE(ParseControlName(U(text), n)) << text;
        EXPECT_EQ(FindControl(tree, n), at) << text;
    }
}

// The rule that makes a written reference usable: parsed and looked up in the same tree, it leads
// back to the very control it was made for.
TEST(ControlLookup, EveryReferenceFindsItsOwnControl) {
    const std::vector<ControlNode> tree = SampleTree();
    const std::vector<std::u32string> refs = ControlReferences(tree);
    // An index is added only where the plain text would find another control. The last edit field
    // is "edit:#3" because "Street" counts as the second. "label:Track #2" needs its "#1", since
    // otherwise the end of the name would be read as an index.
    const std::vector<std::string> expected = {
        "panel:",      "label:Name:",      "edit:",         "edit:Street",   "edit:#3", "button:OK",
        "button:ok#2", "label:Track #2#1", "checkbox:Wrap", "button:Cancel",
    };
    // Must stop the test on a difference, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(refs.size(), expected.size());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i], U(expected[i])) << i;
        ControlName n;
        ASSERT_TRUE(ParseControlName(refs[i], n)) << expected[i];
        EXPECT_EQ(FindControl(tree, n), static_cast<int>(i)) << expected[i];
    }
}

// A fixture with an editor window (pid 40) whose tree has an edit field, a Save button, a check
// box and a status bar, and a second program (pid 41) with a window of the same name.
struct EditorFixture : EngineFixture {
    EditorFixture() {
        windows.add(7, "notes.txt - Editor");
        // The owner ties window 7 to the tree of pid 40. The tree of pid 41 has the same title and
        // is added first, so a search by title alone would meet the wrong program.
        windows.owners[7] = 40;
        FakeAccessibility::Frame& other = accessibility.add(41, "notes.txt - Editor");
        other.controls.push_back(FakeAccessibility::Make(ControlRole::kButton, "Save"));
        FakeAccessibility::Frame& f = accessibility.add(40, "notes.txt - Editor");
        // The order fixes the positions seen in the log: the edit field is 0, Save 1, the check
        // box 2, the status bar 3 and the label 4.
        f.controls.push_back(FakeAccessibility::Make(ControlRole::kEdit, ""));
        f.controls.push_back(FakeAccessibility::Make(ControlRole::kButton, "Save"));
        f.controls.push_back(FakeAccessibility::Make(ControlRole::kCheckBox, "Wrap lines"));
        f.controls.push_back(FakeAccessibility::Make(ControlRole::kStatusBar, ""));
        f.controls.back().text = "Line 1";
        f.controls.push_back(FakeAccessibility::Make(ControlRole::kLabel, "Words"));
    }
    // The editor's frame is the second one added in the constructor, hence index 1; the two belong
    // together.
    FakeAccessibility::Frame& editor() { return accessibility.frames[1]; }
};

// Two kinds of failure are kept apart. A missing window or control, or one that does not take the
// action, clears OKFlag and leaves the error code 0. A wrong parameter sets the error code, leaves
// OKFlag set and is found before a tree is opened.
TEST(ControlCommands, PressAndSetTextActOnTheOwnersWindow) {
    struct Case {
        std::string line;
        int error;
        bool ok;
        std::vector<std::string> ops;
    };
    // Pressing the label is tried and logged before it fails, while "button:Open" is not found and
    // leaves only the opening in the log. Quotes keep the comma of "Smith, Ann" inside one
    // parameter.
    const std::vector<Case> cases = {
        {"WINDOW PRESS, notes, button:Save", 0, true, {"open 40", "press 1 Save"}},
        {"WINDOW PR, NOTES.TXT, Save", 0, true, {"open 40", "press 1 Save"}},
        {"WINDOW PRESS, notes, label:Words", 0, false, {"open 40", "press 4 Words"}},
        {"WINDOW PRESS, notes, button:Open", 0, false, {"open 40"}},
        {"WINDOW SETTEXT, notes, edit:, Dear Ann", 0, true, {"open 40", "settext 0 Dear Ann"}},
        {"WINDOW SET, notes, edit:, \"Smith, Ann\"", 0, true, {"open 40", "settext 0 Smith, Ann"}},
        {"WINDOW SETTEXT, notes, button:Save, x", 0, false, {"open 40", "settext 1 x"}},
        // No such window: the tree of any program's window named so is asked for.
        {"WINDOW PRESS, Calculator, button:=", 0, false, {"open 0"}},
        // Wrong parameters are errors; nothing is asked.
        {"WINDOW PRESS, notes,", engine::kMissingParameter, true, {}},
        {"WINDOW PRESS, notes, button:Save#0", engine::kInvalidCommandParameter, true, {}},
        {"WINDOW SETTEXT, notes, #40000, x", engine::kInvalidCommandParameter, true, {}},
        {"WINDOW PRESS,, button:Save", engine::kMissingParameter, true, {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, since the log grows with each call and SETTEXT changes the
        // tree.
        EditorFixture f;
        f.Run(c.line);
        EXPECT_EQ(f.engine.state.errorCode, c.error) << c.line;
        EXPECT_EQ(f.engine.state.okFlag, c.ok) << c.line;
        EXPECT_EQ(f.accessibility.ops, c.ops) << c.line;
        // The time-out is recorded only when a tree is asked for, so rows with an empty log have
        // none to compare.
        if (!f.accessibility.ops.empty()) {
            EXPECT_EQ(f.accessibility.lastTimeoutMs, kControlTimeoutMs) << c.line;
        }
    }
}

// The text of a check box is its state: empty when not ticked, "1" when ticked. The press between
// the two reads changes it.
TEST(ControlCommands, ATickedCheckBoxReadsAsTicked) {
    EditorFixture f;
    testing::ExpectRun(f,
                       "%A = @CTLTEXT(notes, checkbox:Wrap lines)\n"
                       "WINDOW PRESS, notes, checkbox:Wrap lines\n"
                       "%B = @CTLTEXT(notes, checkbox:Wrap lines)\n"
                       "%C = @OK()\n",
                       0, 0, {{U'A', ""}, {U'B', "1"}, {U'C', "1"}});
    EXPECT_TRUE(f.editor().controls[2].checked);
}

TEST(ControlFunctions, TextAndExistence) {
    EditorFixture f;
    // The field has no name, so this text can only come from the control's content.
    f.editor().controls[0].text = "Dear Ann";
    // text, result, OKFlag, error
    testing::ExpectCall(f, "@CTLTEXT(notes, edit:)", "Dear Ann", true, 0);
    testing::ExpectCall(f, "@CTLTEXT(notes, statusbar:)", "Line 1", true, 0);
    // The label was given no text of its own, and its name is returned instead.
    testing::ExpectCall(f, "@CTLTEXT(notes, Words)", "Words", true, 0);
    testing::ExpectCall(f, "@CTLTEXT(notes, edit:#2)", "", false, 0);
    testing::ExpectCall(f, "@CTLTEXT(nowhere, edit:)", "", false, 0);
    testing::ExpectCall(f, "@CTLEXISTS(notes, button:Save)", "1", true, 0);
    // That a control is absent is a valid answer, so OKFlag stays set. It is cleared only when the
    // window itself is not found, as in the next call; a script can tell the two apart by @OK.
    testing::ExpectCall(f, "@CTLEXISTS(notes, button:Open)", "", true, 0);
    testing::ExpectCall(f, "@CTLEXISTS(nowhere, button:Save)", "", false, 0);
    // Wrong arguments.
    for (const char* text : {"@CTLTEXT(notes,)", "@CTLTEXT(, edit:)", "@CTLEXISTS(notes)"}) {
        // Cleared before each call, or the code left by the one before would satisfy the check.
        f.engine.state.errorCode = 0;
        EXPECT_EQ(f.Param(text), "") << text;
        EXPECT_EQ(f.engine.state.errorCode, engine::kMissingFunctionArguments) << text;
    }
    f.engine.state.errorCode = 0;
    // The argument is present but its index is out of range, which gives a different error from a
    // missing argument.
    EXPECT_EQ(f.Param("@CTLEXISTS(notes, edit:#0)"), "");
    EXPECT_EQ(f.engine.state.errorCode, engine::kInvalidFunctionArgument);
}

TEST(ControlCommands, AProgramThatDoesNotAnswerFailsAndTheRunGoesOn) {
    EditorFixture f;
    f.accessibility.frozen = true;
    // No line raises an error, so the script reaches its end. The "1" in %C is the count, not @OK:
    // the list still holds only "kept", and the empty @OK adds nothing before it.
    testing::ExpectRun(f,
                       "WINDOW PRESS, notes, button:Save\n"
                       "%A = @OK()\n"
                       "%B = @CTLEXISTS(notes, button:Save)@OK()\n"
                       "LIST 1, CREATE\n"
                       "LIST 1, ADD, kept\n"
                       "LIST 1, CONTROLS, notes\n"
                       "%C = @OK()@COUNT(1)\n"
                       "%D = done\n",
                       0, 0, {{U'A', ""}, {U'B', ""}, {U'C', "1"}, {U'D', "done"}});
}

TEST(ControlLists, ControlsAreAddedAsTheirReferences) {
    EditorFixture f;
    testing::ExpectRun(
        f,
        "LIST 2, CREATE\n"
        "LIST 2, CO, notes\n"
        "%A = @OK()\n"
        "%B = @NEXT(2)|@NEXT(2)|@NEXT(2)|@NEXT(2)|@NEXT(2)|@COUNT(2)\n"
        "LIST 2, CONTROLS,\n",
        engine::kMissingParameter, 5,
        {{U'A', "1"}, {U'B', "edit:|button:Save|checkbox:Wrap lines|statusbar:|label:Words|5"}});
}

}  // namespace
}  // namespace brenvik::desktop

namespace brenvik::desktop {
namespace {

// A search that has a name is narrowed to some roles, with a role word or without one. "edit:" has
// no name and a listing needs each control, so neither is narrowed. "checkbox:Save" is narrowed
// too but finds nothing, because Save is a button.
TEST(ControlCommands, ASearchByNameReadsTheRolesOfThatNameOnly) {
    // line, whether only some roles were read, OKFlag
    const std::vector<std::tuple<std::string, bool, bool>> cases = {
        {"WINDOW PRESS, notes, button:Save", true, true},
        {"WINDOW PRESS, notes, checkbox:Save", true, false},
        {"WINDOW SETTEXT, notes, edit:, x", false, true},
        {"%A = @CTLEXISTS(notes, Wrap lines)", true, true},
        {"LIST 1, CREATE\nLIST 1, CONTROLS, notes", false, true},
    };
    for (const auto& [line, some, ok] : cases) {
        EditorFixture f;
        f.Run(line);
        EXPECT_EQ(f.engine.state.errorCode, 0) << line;
        EXPECT_EQ(f.accessibility.rolesAskedFor, some) << line;
        EXPECT_EQ(f.engine.state.okFlag, ok) << line;
    }
}

}  // namespace
}  // namespace brenvik::desktop
