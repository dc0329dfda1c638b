// WINDOW CREATEDLG against the fake dialog toolkit: the element grammar, its defaults and
// limits, the styles, and the errors that end a definition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/dialog/dialog_elements.h"
#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::desktop {
namespace {

using engine::Text;
using platform::FakeDialogToolkit;
using testing::EngineFixture;

// The controls come back in the order the window holds them, one line of text each, so a single
// comparison checks their count, order and placement. The numbers in a description are top, left,
// width and height, as in the elements: EDIT(NAME;10;60;150) becomes "10,60,150,18", the missing
// height filled in with the line height.
std::vector<std::string> Controls(const FakeDialogToolkit::Window& w) {
    std::vector<std::string> out;
    for (const auto& c : w.controls)
        out.push_back(FakeDialogToolkit::Describe(*c));
    return out;
}

TEST(DialogDefinition, ElementsAndTheirDefaults) {
    // The fake's caption bar is 20 pixels high and its screen has 96 pixels per inch (line
    // height 18).
    struct Case {
        const char* name;
        std::string script;
        // A position of -1, -1 gives a centred window, and so does a geometry without a single
        // number in it, which also gets the default size. Leaving the geometry out altogether
        // gives 0,0 0x0.
        std::string window;
        std::vector<std::string> controls;
    };
    // Default places depend on n, the number of controls made before. A text, check, edit, list or
    // picture gets top 10 + 20 * n and left 10; a BUTTON gets top height - 38 and left 8 + 72 * n.
    // In the 300x200 dialog Stop has n = 2, hence 162,152, and P has n = 5, hence 110,10. OK and
    // Cancel sit at height - 32, and 24 higher above a status bar: 100 - 32 - 24 = 44. The ignored
    // second STATUS does not count, so T after it has n = 2 and top 50.
    const std::vector<Case> cases = {
        {"the two-line example",
         "WINDOW CREATEDLG, Order, -1, -1, 260, 180, STYLE(GRAY;ONTOP), TEXT(T1;12;10;;;Name:), -\n"
         "EDIT(NAME;10;60;150), CHECK(EXPRESS;40;60;;;Express;1), LIST(ITEMS;70;60;;;SORTED), OK, "
         "CANCEL\n",
         "'Order' centred 260x180 ontop",
         {"text T1 12,10,1,18 auto 'Name:'", "edit NAME 10,60,150,18 face focus ''",
          "check EXPRESS 40,60,86,18 state=1 'Express'",
          "list ITEMS 70,60,80,90 face sorted items= ''", "button 148,50,64,24 default 'OK'",
          "button 148,146,64,24 'Cancel'"}},
        {"a title alone", "WINDOW CREATEDLG, Bare\n", "'Bare' 0,0 0x0", {}},
        {"no geometry numbers keeps the designed window",
         "WINDOW CREATEDLG, D, x, y, z, w\n",
         "'D' centred 224x124",
         {}},
        {"default placement stacks controls and spreads buttons",
         "WINDOW CREATEDLG, D, 5, 6, 300, 200, BUTTON(Go), TEXT(A), BUTTON(Stop;;;70), "
         "EDIT(E;;;;;hello), CHECK(C1;10;10;;;Agree), BITMAP(P)\n",
         "'D' 5,6 300x200",
         {"button 162,8,64,24 default 'Go'", "text A 30,10,1,18 auto ''",
          "button 162,152,70,24 'Stop'", "edit E 70,10,80,18 focus 'hello'",
          "check C1 10,10,70,18 state=0 'Agree'", "picture P 110,10,1,0 auto ''"}},
        {"OK ignores its arguments and only OK is centred",
         "WINDOW CREATEDLG, D, 0, 0, 200, 100, OK(Yes;1;1;1;1), BUTTON(More)\n",
         "'D' 0,0 200x100",
         {"button 68,68,64,24 default 'OK'", "button 62,80,64,24 'More'"}},
        {"a status bar raises OK and Cancel; a second one is ignored",
         "WINDOW CREATEDLG, D, 0, 0, 200, 100, STATUS(S1;Ready), CANCEL, STATUS(S2;No), "
         "TEXT(T)\n",
         "'D' 0,0 200x100",
         {"status S1 0,0,0,24 'Ready'", "button 44,68,64,24 default 'Cancel'",
          "text T 50,10,1,18 auto ''"}},
        {"a text is cut at its first parenthesis",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, \"TEXT(T;1;2;3;4;a (b) c)\", TEXT(U;1;1;;;x;y\n",
         "'D' 0,0 9x9",
         {"text T 1,2,3,4 'a (b'", "text U 1,1,1,18 auto 'x'"}},
        {"abbreviations and a keyword cut to 8 characters",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, BUT(Go), DRAGDROPPED, ED(E)\n",
         "'D' 0,0 9x9 drops",
         {"button -29,8,64,24 default 'Go'", "edit E 30,10,80,18 focus ''"}},
        {"styles act on what comes after them",
         "WINDOW CREATEDLG, D, 0, 0, 100, 100, TEXT(A), CHECK(B), STYLE(BLACK;GRAY3D), TEXT(C), "
         "CHECK(D), EDIT(E), LIST(F)\n",
         "'D' 0,0 100x100 black",
         {"text A 10,10,1,18 auto ''", "check B 30,10,30,18 state=0 focus ''",
          "text C 50,10,1,18 auto white ''", "check D 70,10,30,18 white state=0 ''",
          "edit E 90,10,80,18 face ''", "list F 110,10,80,90 face items= ''"}},
        {"an empty style word ends the list",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, STYLE(BLACK;;ONTOP)\n",
         "'D' 0,0 9x9 black",
         {}},
        {"RESIZ makes the dialog sizeable",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, STYLE(RESIZ)\n",
         "'D' 0,0 9x9 sizeable window-colour",
         {}},
        {"NOTITLE keeps the client area; default buttons lose the caption's share",
         "WINDOW CREATEDLG, D, 0, 0, 100, 100, STYLE(NOTITLE), BUTTON(B), OK\n",
         "'D' 0,0 100x100 notitle",
         {"button 42,8,64,24 default 'B'", "button 68,18,64,24 'OK'"}},
        {"nine popup captions make eight items; a second POPUP is ignored",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, POPUP(a;b;c;d;e;f;g;h;i), POPUP(x)\n",
         "'D' 0,0 9x9 popup=a|b|c|d|e|f|g|h",
         {}},
        {"an empty POPUP leaves the popup free for the next",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, POPUP(), POPUP(x;;y)\n",
         "'D' 0,0 9x9 popup=x",
         {}},
        {"pictures report clicks only after CLICK; STRETCH and a picture file",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, BITMAP(P1;1;2;30;40;/pic.png;stretch), CLICK, "
         "BITMAP(P2;;;;;/none.png), BITMAP(P3;;;;;/text.txt)\n",
         "'D' 0,0 9x9",
         {"picture P1 1,2,30,40 stretch picture=/pic.png ''", "picture P2 30,10,1,0 auto clicks ''",
          "picture P3 50,10,1,0 auto clicks ''"}},
        {"the first control that takes the focus gets it",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, BUTTON(B), TEXT(T), LIST(L), EDIT(E)\n",
         "'D' 0,0 9x9",
         {"button -29,8,64,24 default 'B'", "text T 30,10,1,18 auto ''",
          "list L 50,10,80,90 focus items= ''", "edit E 70,10,80,18 ''"}},
        {"\"-\" continues on the next line and the rest of its line is ignored",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, TEXT(A), -, TEXT(Lost)\nTEXT(B), - this is ignored\n"
         "TEXT(C)\n%A = after\n",
         "'D' 0,0 9x9",
         {"text A 10,10,1,18 auto ''", "text B 30,10,1,18 auto ''", "text C 50,10,1,18 auto ''"}},
        {"an icon",
         "WINDOW CREATEDLG, D, 0, 0, 9, 9, ICON(/pic.png)\n",
         "'D' 0,0 9x9 icon=/pic.png",
         {}},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        // P1 and the icon case need this file. P2 names /none.png, which is not added, and P3
        // names /text.txt, which is no picture: both controls are still made, without a picture
        // and without an error. ICON is stricter and ends with error 20 on the same /text.txt.
        f.files.addFile("/pic.png", "PICTURE");
        f.files.addFile("/text.txt", "not a picture");
        f.Run(c.script);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.engine.state.errorCode, 0);
        // The lines below dereference the window, so a null must stop here; the ASSERT leaves the
        // whole test, and later cases do not run.
        ASSERT_NE(f.dialogs.open(), nullptr);
        EXPECT_TRUE(f.engine.state.dialogOpen);
        EXPECT_TRUE(f.dialogs.open()->shown);
        EXPECT_EQ(FakeDialogToolkit::Describe(*f.dialogs.open()), c.window);
        EXPECT_EQ(Controls(*f.dialogs.open()), c.controls);
    }
}

TEST(DialogDefinition, TheRunGoesOnAfterTheLastContinuationLine) {
    EngineFixture f;
    f.Run("WINDOW CREATEDLG, D, 0, 0, 9, 9, TEXT(A), -\nTEXT(B), -\nEDIT(C)\n%A = after\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_EQ(f.Var(U'A'), "after");
    ASSERT_NE(f.dialogs.open(), nullptr);
    EXPECT_EQ(f.dialogs.open()->controls.size(), 3u);
}

// A definition is all or nothing: controls accepted before the wrong element leave no open window
// behind, as with TEXT(a) ahead of the duplicate EDIT(A).
TEST(DialogDefinition, ErrorsEndTheDefinitionAndShowNothing) {
    struct Case {
        const char* name;
        std::string script;
        // 2 is kMissingParameter, 14 kInvalidCommandParameter, 17 kDialogExists, 18 kNoSuchControl
        // and 21 kCannotCreateControl, which covers bad and duplicate names as well as the limit
        // of 32 controls.
        int error;
        int line;  // 1-based, the line the run loop reached
    };
    std::string controls32 = "WINDOW CREATEDLG, D, 0, 0, 9, 9, -\n";
    for (int i = 0; i < 32; ++i)
        controls32 += "TEXT(), -\n";
    // The cut to 8 characters does not make every long word valid: DRAGDROPPED becomes DRAGDROP
    // and passes, while CHECKBOXES becomes CHECKBOX, which is longer than CHECK, and fails. A
    // keyword may be shortened only from its start, so BUT is a button and K is error 14. Of the
    // style words, RESIZ passes and RESIZE does not.
    const std::vector<Case> cases = {
        {"a blank before the parenthesis", "WINDOW CREATEDLG, D, 0, 0, 9, 9, BUTTON (Go)\n", 14, 1},
        {"CHECKBOXES cut to CHECKBOX", "WINDOW CREATEDLG, D, 0, 0, 9, 9, CHECKBOXES(C)\n", 14, 1},
        {"an unknown keyword", "WINDOW CREATEDLG, D, 0, 0, 9, 9, SLIDER(S)\n", 14, 1},
        {"a keyword that begins inside another", "WINDOW CREATEDLG, D, 0, 0, 9, 9, K\n", 14, 1},
        {"STYLE(RESIZE)", "WINDOW CREATEDLG, D, 0, 0, 9, 9, STYLE(RESIZE)\n", 14, 1},
        {"STYLE(3D)", "WINDOW CREATEDLG, D, 0, 0, 9, 9, STYLE(3D)\n", 14, 1},
        {"STYLE(TITLE)", "WINDOW CREATEDLG, D, 0, 0, 9, 9, STYLE(TITLE)\n", 14, 1},
        {"an empty title", "WINDOW CREATEDLG, , 0, 0, 9, 9\n", 2, 1},
        {"an invalid name", "WINDOW CREATEDLG, D, 0, 0, 9, 9, EDIT(1st)\n", 21, 1},
        {"a name with a blank", "WINDOW CREATEDLG, D, 0, 0, 9, 9, TEXT(a b)\n", 21, 1},
        {"a duplicate name in any case", "WINDOW CREATEDLG, D, 0, 0, 9, 9, TEXT(a), EDIT(A)\n", 21,
         1},
        {"the 33rd control", controls32 + "TEXT()\n", 21, 34},
        {"any element once 32 controls exist", controls32 + "CLICK\n", 21, 34},
        {"an icon that cannot be read", "WINDOW CREATEDLG, D, 0, 0, 9, 9, ICON(/text.txt)\n", 20,
         1},
        {"a second CREATEDLG", "WINDOW CREATEDLG, D, 0, 0, 9, 9\nWINDOW CREATEDLG, E, 0, 0, 9, 9\n",
         17, 2},
        {"DIALOG without a dialog", "DIALOG TITLE, x\n", 18, 1},
        {"@DLGTEXT without a dialog", "%A = @DLGTEXT(x)\n", 18, 1},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.files.addFile("/text.txt", "not a picture");
        f.Run(c.script);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.engine.state.errorCode, c.error);
        EXPECT_EQ(f.engine.state.currentLine, c.line);
        // The script with two CREATEDLG lines fails on the second while the first one's dialog is
        // still open, so these checks fit only the other errors.
        if (c.error != engine::kDialogExists) {
            EXPECT_FALSE(f.engine.state.dialogOpen);
            EXPECT_EQ(f.dialogs.open(), nullptr);
        }
    }
}

TEST(DialogDefinition, WithoutADisplayCreateDlgIsError21AndALaterOneMayWork) {
    EngineFixture f;
    f.dialogs.available = false;
    f.Run("WINDOW CREATEDLG, D, 0, 0, 9, 9\n");
    EXPECT_EQ(f.engine.state.errorCode, engine::kCannotCreateControl);
    EXPECT_FALSE(f.engine.state.dialogOpen);
    f.dialogs.available = true;
    f.Run("WINDOW CREATEDLG, D, 0, 0, 9, 9, SLIDER\nWINDOW CREATEDLG, E, 0, 0, 9, 9\n");
    EXPECT_EQ(f.engine.state.errorCode, engine::kInvalidCommandParameter);
    f.Run("WINDOW CREATEDLG, E, 0, 0, 9, 9\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_TRUE(f.engine.state.dialogOpen);
}

// NextPiece takes the text up to the next ";" off the front of its argument and returns it, so
// repeated calls on the same Text walk the list: "a;b;c" gives a, b, c and then an empty piece.
// Blanks stay in the piece.
TEST(DialogElements, PiecesAndNumbers) {
    struct Case {
        std::u32string args;
        std::vector<std::u32string> pieces;
    };
    const std::vector<Case> cases = {
        {U"a;b;c", {U"a", U"b", U"c", U""}},
        {U" a ; b", {U" a ", U" b", U""}},
        {U";;x", {U"", U"", U"x"}},
        {U"", {U"", U""}},
    };
    for (const Case& c : cases) {
        Text args(c.args);
        for (const std::u32string& p : c.pieces)
            EXPECT_EQ(NextPiece(args).view(), p);
    }
    struct Number {
        std::u32string piece;
        std::int32_t value;
    };
    // A piece must be a number as a whole: "12x" gives the default 7, not 12. A leading blank, a
    // minus sign and "$" for hexadecimal are accepted, so "$10" is 16. The cut comes before the
    // conversion, so an overlong number yields another value instead of the default.
    const std::vector<Number> numbers = {
        {U"12", 12},
        {U"", 7},
        {U"x", 7},
        {U" -3", -3},
        {U"$10", 16},
        {U"12x", 7},
        {U"0000000000000012", 1},  // cut to 15 characters: "000000000000001"
    };
    for (const Number& n : numbers) {
        Text args(n.piece);
        EXPECT_EQ(NextNumber(args, 7), n.value) << engine::EncodeUtf8(n.piece);
    }
}

}  // namespace
}  // namespace brenvik::desktop
