// LIST and the list functions run through the run loop: the errors, the positions that the
// scripts cannot see after an error, the dialog's list boxes, and the list files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "desktop/lists/dialog_lists.h"
#include "desktop/lists/list_file.h"
#include "desktop/lists/list_slots.h"
#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::desktop {
namespace {

using engine::Text;
using testing::EngineFixture;

// Also makes the keys for the fake dialog's maps, so control names there must match in case:
// "files" would not find "Files".
std::string Utf8(const Text& t) {
    return engine::EncodeUtf8(t.view());
}

TEST(ListCommand, ErrorsEndTheRunOnTheirLine) {
    struct Case {
        std::string script;
        int error;
        int line;  // 1-based
    };
    // List numbers run from 1 to 4, so 0 and 5 are refused. A position must lie between 0 and the
    // count less 1: after one ADD, SEEK 1 is already out of range, and an empty list has nothing
    // for DELETE to take. PUT is refused on a sorted list, where it could break the order.
    const std::vector<Case> cases = {
        {"LIST 0, CREATE\n", engine::kInvalidListOperation, 1},
        {"LIST 5, CREATE\n", engine::kInvalidListOperation, 1},
        {"LIST box, CREATE\n", engine::kInvalidListOperation, 1},  // no dialog is open
        {"LIST , CREATE\n", engine::kInvalidListOperation, 1},
        {"LIST $2, CREATE\nLIST 2, ADD, x\nLIST +2, ADD, y\nLIST 3, ADD, z\n",
         engine::kInvalidListOperation, 4},
        {"LIST 1\n", engine::kMissingParameter, 1},
        {"LIST 1, CREATE\nLIST 1, FROB\n", engine::kInvalidListOperation, 2},
        {"LIST 1, CREATE\nLIST 1, A, x\n", engine::kInvalidListOperation, 2},  // A is in CREATE
        {"LIST 1, CREATE\nLIST 1, CREATE\n", engine::kInvalidListOperation, 2},
        {"LIST 1, CREATE\nLIST 1, CLOSE\nLIST 1, ADD, x\n", engine::kInvalidListOperation, 3},
        {"LIST 1, CLEAR\n", engine::kInvalidListOperation, 1},
        {"LIST 1, CREATE\nLIST 1, ASSIGN, 2\n", engine::kInvalidListOperation, 2},
        {"LIST 1, CREATE\nLIST 1, ASSIGN, nolist\n", engine::kInvalidListOperation, 2},
        {"LIST 1, CREATE\nLIST 1, ADD, a\nLIST 1, SEEK, 1\n", engine::kListIndexOutOfRange, 3},
        {"LIST 1, CREATE\nLIST 1, SEEK, -1\n", engine::kListIndexOutOfRange, 2},
        {"LIST 1, CREATE\nLIST 1, DELETE\n", engine::kListIndexOutOfRange, 2},
        {"LIST 1, CREATE, SORTED\nLIST 1, ADD, a\nLIST 1, PUT, b\n", engine::kInvalidListOperation,
         3},
        {"%A = @COUNT(1)\n", engine::kInvalidListOperation, 1},
        {"%A = @INDEX(9)\n", engine::kInvalidListOperation, 1},
        {"%A = @ITEM(x)\n", engine::kInvalidListOperation, 1},
        {"%A = @NEXT()\n", engine::kInvalidListOperation, 1},
        {"%A = @MATCH(2, a)\n", engine::kInvalidListOperation, 1},
        // An error of the sub-command's parameter is kept, not turned into error 4.
        {"LIST 1, CREATE\nLIST 1, @XYZ(1)\n", engine::kInvalidFunction, 2},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.Run(c.script);
        EXPECT_EQ(f.engine.state.errorCode, c.error) << c.script;
        EXPECT_EQ(f.engine.state.currentLine, c.line) << c.script;  // the failing line + 1
    }
}

// The position is stored before it is checked against the three items, so 5 and -3 stay in the
// slot although the run ends with an error. Text that is no number is stored as kNotANumber, and
// an empty parameter counts as 0.
TEST(ListCommand, SeekKeepsThePositionItWasGivenEvenOutOfRange) {
    struct Case {
        std::string seek;
        int position;
        int error;
    };
    const std::vector<Case> cases = {
        {"2", 2, 0},
        {"$1", 1, 0},
        {"", 0, 0},
        {"5", 5, engine::kListIndexOutOfRange},
        {"x", engine::kNotANumber, engine::kListIndexOutOfRange},
        {"-3", -3, engine::kListIndexOutOfRange},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.Run("LIST 4, CREATE\nLIST 4, ADD, a\nLIST 4, ADD, b\nLIST 4, ADD, c\nLIST 4, SEEK, " +
              c.seek + "\n");
        // Read from the slot itself, since the run is over and no script line could ask for it;
        // list 4 is slots[3], because the array counts from 0.
        EXPECT_EQ(ListSlotsOf(f.engine).slots[3].position, c.position) << c.seek;
        EXPECT_EQ(f.engine.state.errorCode, c.error) << c.seek;
    }
}

TEST(ListCommand, AFreshStartReleasesEveryList) {
    EngineFixture f;
    f.Run("LIST 1, CREATE\nLIST 1, ADD, a\nLIST 3, CREATE, SORTED\n");
    ASSERT_EQ(f.engine.state.errorCode, 0);
    // The list outlives the run that made it, so it is the next fresh start that releases it, not
    // the end of a run.
    EXPECT_NE(ListSlotsOf(f.engine).slots[0].list, nullptr);
    f.Run("LIST 3, CREATE\n%A = @COUNT(3)\n%B = @COUNT(1)\n");
    EXPECT_EQ(f.Var(U'A'), "0");
    EXPECT_EQ(f.engine.state.errorCode, engine::kInvalidListOperation);
    EXPECT_EQ(f.engine.state.currentLine, 3);
}

// A dialog with list boxes held in vectors, sorted ones kept in order with duplicates.
class FakeDialogLists final : public DialogLists {
  public:
    // The index goes to the vector without a range check, so callers must keep it between 0 and
    // count() less 1.
    struct Box final : DialogList {
        bool sorted = false;
        std::vector<Text> items;
        int pos = 0;
        int count() const override { return static_cast<int>(items.size()); }
        Text item(int index) const override { return items[static_cast<std::size_t>(index)]; }
        // Replaces in place even when the box is sorted, so a PUT can leave it out of order; the
        // expected texts below count on this.
        bool put(int index, const Text& text) override {
            items[static_cast<std::size_t>(index)] = text;
            return true;
        }
        bool add(const Text& text) override {
            auto at = items.end();
            if (sorted) {
                // The place after all equal items, so duplicates are kept: adding b, a, b gives a,
                // b, b.
                at = std::upper_bound(
                    items.begin(), items.end(), text,
                    [](const Text& a, const Text& b) { return a.view() < b.view(); });
            }
            items.insert(at, text);
            return true;
        }
        bool erase(int index) override {
            items.erase(items.begin() + index);
            return true;
        }
        // Leaves pos as it was; only setPosition moves it.
        void clear() override { items.clear(); }
        int position() const override { return pos; }
        void setPosition(int p) override { pos = p; }
    };

    // Tells three cases apart: a list box is returned, another control gives null with the success
    // flag untouched, and an unknown name gives null and clears the flag.
    DialogList* findList(engine::Engine& e, const Text& name) override {
        ++lookups;
        const auto it = boxes.find(Utf8(name));
        if (it == boxes.end()) {
            if (!others.count(Utf8(name))) e.state.okFlag = false;
            return nullptr;
        }
        // A map does not move its elements when others are inserted, so the pointer holds as long
        // as the box stays in the map.
        return &it->second;
    }
    // The swap empties the stored drop as it hands it over, so a second call returns nothing.
    std::vector<Text> takeDroppedFiles() override {
        std::vector<Text> d;
        d.swap(dropped);
        return d;
    }

    std::map<std::string, Box> boxes;
    std::map<std::string, int> others;  // controls that are not list boxes
    std::vector<Text> dropped;
    // Counts the calls to findList, so that a test can prove the dialog was not asked at all.
    int lookups = 0;
};

struct DialogFixture : EngineFixture {
    FakeDialogLists dialog;
    DialogFixture() {
        ListSlotsOf(engine).dialog = &dialog;
        // Naming the key is enough to create an empty, unsorted box.
        dialog.boxes["Files"];
        dialog.boxes["Names"].sorted = true;
        dialog.others["OkBtn"] = 1;
    }
    // Runs the lines as the rest of a run that has the dialog open.
    void RunOpen(std::string_view utf8) {
        engine.state.dialogOpen = true;
        // With false the run goes on from the state already set, here the open dialog, instead of
        // making a fresh start.
        Run(utf8, false);
    }
};

TEST(ListCommand, AListBoxOfTheOpenDialogIsUsedLikeANumberedList) {
    DialogFixture f;
    f.dialog.dropped = {Text(U"/tmp/a b.txt"), Text(U"/tmp/c.txt")};
    f.RunOpen(
        "LIST Files, DROPFILE\n"
        "LIST Files, DROPFILE\n"  // the drop is taken once
        "LIST Files, PUT, first\n"
        "%A = @COUNT(Files) @INDEX(Files) @NEXT(Files)\n"
        "LIST Names, ADD, b\nLIST Names, ADD, a\nLIST Names, ADD, b\n"
        "LIST Names, PUT, c\n"  // the list box decides how a sorted box takes a replacement
        "%B = @MATCH(Names, B)@INDEX(Names)\n"
        "LIST 2, CREATE\nLIST 2, ADD, old\nLIST 2, ASSIGN, Names\n"
        "LIST Files, SEEK, 1\nLIST Files, DELETE\n"
        "%C = @COUNT(2)/@NEXT(2)/@NEXT(2)/@NEXT(2) @INDEX(Names) @INDEX(Files)\n"
        "LIST Files, ASSIGN, 2\n"
        "LIST Files, SAVEFILE, /out.txt\n"
        "LIST Names, CLEAR\n%D = @COUNT(Names)@INDEX(Names)\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    // PUT replaced the first item and moved the position on to 1, so NEXT gives the second dropped
    // file.
    EXPECT_EQ(f.Var(U'A'), "2 1 /tmp/c.txt");
    // PUT c overwrote the a at position 0, leaving c, b, b. MATCH then finds b at 1, ignoring
    // case, and makes that the position.
    EXPECT_EQ(f.Var(U'B'), "11");
    // ASSIGN dropped "old", copied the three items in their box order and set the position of
    // Names back to 0. Files is at 0 as well, after its last item was deleted.
    EXPECT_EQ(f.Var(U'C'), "3/c/b/b 0 0");
    EXPECT_EQ(f.Var(U'D'), "00");
    EXPECT_EQ(f.files.contents("/out.txt"), "c\r\nb\r\nb\r\n");
}

TEST(ListCommand, DialogNamesThatAreNoListBoxAreError4) {
    struct Case {
        std::string line;
        bool dialogOpen;
        bool okAfter;  // FindControl clears it for a name no control has
    };
    // CREATE and CLOSE fail even for a list box that exists, as they work on numbered lists only.
    // ASSIGN needs a list as its source too, so a button is refused there.
    const std::vector<Case> cases = {
        {"LIST Missing, CLEAR\n", true, false},
        {"LIST OkBtn, CLEAR\n", true, true},
        {"LIST Files, CLEAR\n", false, true},  // the dialog was closed
        {"LIST Files, CREATE\n", true, true},
        {"LIST Files, CLOSE\n", true, true},
        {"LIST 1, CREATE\nLIST 1, ASSIGN, OkBtn\n", true, true},
        {"%A = @COUNT(Missing)\n", true, false},
    };
    for (const Case& c : cases) {
        DialogFixture f;
        // Set beforehand, so that a flag cleared by the lookup can be told from one that was never
        // set.
        f.engine.state.okFlag = true;
        f.engine.state.dialogOpen = c.dialogOpen;
        f.Run(c.line, false);
        EXPECT_EQ(f.engine.state.errorCode, engine::kInvalidListOperation) << c.line;
        EXPECT_EQ(f.engine.state.okFlag, c.okAfter) << c.line;
        if (!c.dialogOpen) {
            // With the dialog closed the name must be refused before the dialog is asked.
            EXPECT_EQ(f.dialog.lookups, 0) << c.line;
        }
    }
}

// Repeats a whole string because ü takes two bytes in UTF-8, while std::string's own fill
// constructor repeats a single char.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(ListFiles, LoadFileSplitsLinesAndDecodesUtf8OrWindows1252) {
    struct Case {
        std::string bytes;
        std::vector<std::string> items;
    };
    // CR LF, a lone CR and a lone LF each end a line, and a break at the end of the file adds no
    // empty item: "a\n\n" gives two items, not three. The literals are split before the e because
    // a hex escape would otherwise take it in as another digit.
    const std::vector<Case> cases = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"", {}},
        {"\r\n", {""}},
        {"one\x1atwo\r\nthree", {"one"}},  // character 26 ends the text
        {"\xEF\xBB\xBFgrüße\n", {"grüße"}},
        {"gr\xFC\xDF"
         "e \x80\n",
         {"grüße €"}},  // not UTF-8: Windows-1252
        {std::string(300, 'x') + "\ny", {std::string(255, 'x'), "y"}},
        // A line of any length is cut to 255 characters, whatever bytes they take.
        {Repeat("ü", 600) + "\r\nz", {Repeat("ü", 255), "z"}},
        {Repeat("\xFC", 5000) + "\n", {Repeat("ü", 255)}},
        // Each line is decoded on its own.
        {"grüße\ngr\xFC\xDF"
         "e\n",
         {"grüße", "grüße"}},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.files.addFile("/data/list.txt", c.bytes);
        // The item "old" must be gone afterwards, since loading replaces the content. The result
        // "01" is position 0 followed by the success flag 1.
        f.Run(
            "LIST 1, CREATE\nLIST 1, ADD, old\nLIST 1, LOADFILE, /data/list.txt\n"
            "%A = @INDEX(1)@OK()\n");
        // Stops here on an error, because the slot's list is used through its pointer below.
        ASSERT_EQ(f.engine.state.errorCode, 0);
        EXPECT_EQ(f.Var(U'A'), "01");
        const ListSlot& slot = ListSlotsOf(f.engine).slots[0];
        std::vector<std::string> items;
        for (int i = 0; i < slot.list->count(); ++i)
            items.push_back(engine::EncodeUtf8(slot.list->item(i)));
        EXPECT_EQ(items, c.items) << c.bytes;
    }
}

// Five lines become three items: the sorted list takes B as equal to b and drops the second a, and
// the b that came first keeps its case. The name is found in DefaultDir although the file there is
// spelled Names.TXT.
TEST(ListFiles, LoadFileSortsASortedListAndFindsNamesInTheDefaultDirectory) {
    EngineFixture f;
    f.files.addFile("/config/brenvik/VELTRA.INI", "[Program]\nDefaultDir=/scripts\n");
    f.files.addFile("/scripts/Names.TXT", "b\nB\na\nc\r\na\n");
    f.Run(
        "LIST 1, CREATE, SORTED\nLIST 1, LOADFILE, names.txt\n"
        "%A = @OK() @COUNT(1) @NEXT(1)@NEXT(1)@NEXT(1)\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_EQ(f.Var(U'A'), "1 3 abc");
}

TEST(ListFiles, AFileThatCannotBeReadLeavesTheListAndClearsTheSuccessFlag) {
    for (const std::string name : {"/nothere.txt", "", "/data", "Q:\\list.txt"}) {
        EngineFixture f;
        f.files.addDirectory("/data");
        f.Run("LIST 1, CREATE\nLIST 1, ADD, kept\nLIST 1, SEEK, 0\nLIST 1, LOADFILE, " + name +
              "\n%A = @OK()@COUNT(1)@ITEM(1)\n");
        EXPECT_EQ(f.engine.state.errorCode, 0) << name;
        // A cleared flag reads as empty text, so the 1 here is the count, followed by the one item
        // that was kept.
        EXPECT_EQ(f.Var(U'A'), "1kept") << name;
    }
}

// A file of more lines than the bound fills the list with that many and clears the success flag;
// a file of just so many lines loads whole.
TEST(ListFiles, LoadFileReadsAtMostTheBoundOfLines) {
    // The bound is 1,000,000 lines. With one line more the count stays the same, and only the
    // empty text before the slash shows that something was left out.
    for (const std::size_t lines : {kMaxListFileLines, kMaxListFileLines + 1}) {
        EngineFixture f;
        std::string bytes;
        bytes.reserve(2 * lines);
        for (std::size_t i = 0; i < lines; ++i)
            bytes += "x\n";
        f.files.addFile("/big.txt", std::move(bytes));
        f.Run(
            "LIST 1, CREATE\nLIST 1, ADD, kept\nLIST 1, LOADFILE, /big.txt\n"
            "%A = @OK()/@COUNT(1)\n");
        EXPECT_EQ(f.engine.state.errorCode, 0);
        EXPECT_EQ(f.Var(U'A'), lines == kMaxListFileLines ? "1/1000000" : "/1000000") << lines;
    }
}

TEST(ListFiles, SaveFileWritesUtf8LinesEndedByCrLf) {
    EngineFixture f;
    f.files.addDirectory("/work");
    f.files.setCurrentDirectory("/work");
    f.files.addFile("/work/OUT.TXT", "old");
    // ADD without a text adds an empty item, which is saved as a bare line break and comes back as
    // an empty second item when list 3 loads the file.
    f.Run(
        "LIST 1, CREATE\nLIST 1, ADD, grüße\nLIST 1, ADD\nLIST 1, ADD, €\n"
        "LIST 1, SAVEFILE, out.txt\n%A = @OK()\n"
        "LIST 2, CREATE\nLIST 2, SAVEFILE, empty.txt\n"
        "LIST 3, CREATE\nLIST 3, LOADFILE, /work/OUT.TXT\n%B = @COUNT(3)/@NEXT(3)/@NEXT(3)\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_EQ(f.Var(U'A'), "1");
    // An existing file that differs in case only is the one replaced.
    EXPECT_EQ(f.files.contents("/work/OUT.TXT"), "grüße\r\n\r\n€\r\n");
    EXPECT_FALSE(f.files.hasFile("/work/out.txt"));
    EXPECT_TRUE(f.files.hasFile("/work/empty.txt"));
    // A list without items still creates its file, with no bytes in it.
    EXPECT_EQ(f.files.contents("/work/empty.txt"), "");
    EXPECT_EQ(f.Var(U'B'), "3/grüße/");
}

// The ways to fail are a missing directory, an empty name, a drive letter, a failing write and a
// read-only file. None of them sets an error code, so a script learns of the failure only through
// @OK().
TEST(ListFiles, AFailedSaveClearsTheSuccessFlagAndTheRunGoesOn) {
    for (const std::string name :
         {"/missing/dir/out.txt", "", "Q:\\out.txt", "/blocked.txt", "/readonly.txt"}) {
        EngineFixture f;
        f.files.addFile("/blocked.txt", "before");
        f.files.addFile("/readonly.txt", "before");
        f.files.setReadOnly("/readonly.txt");
        // Switched on for this one name, so that the others have to fail for their own reasons.
        f.files.failWrites = name == "/blocked.txt";
        f.Run("LIST 1, CREATE\nLIST 1, ADD, x\nLIST 1, SAVEFILE, " + name +
              "\n%A = [@OK()]\n%B = after\n");
        EXPECT_EQ(f.engine.state.errorCode, 0) << name;
        EXPECT_EQ(f.Var(U'A'), "[]") << name;
        EXPECT_EQ(f.Var(U'B'), "after") << name;
        // The old content must survive a write that fails, so a save may not empty the file first.
        EXPECT_EQ(f.files.contents("/blocked.txt"), "before") << name;
        EXPECT_EQ(f.files.contents("/readonly.txt"), "before") << name;
    }
}

}  // namespace
}  // namespace brenvik::desktop
