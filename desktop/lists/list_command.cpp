// LIST. After the list reference comes the sub-command, a keyword of
// "CREATECLOSEEKASSIGNLOADFILELISTDROPFILESAVEFILEPUTADDELETECLEARCONTROLS" (abbreviations by their
// first place in it); then the sub-command's own parameter, if it has one.
//
// LOADFILE and SAVEFILE report whether the file was read or written in okFlag and raise no error:
// a failed save leaves the file as it was (it is written under another name and renamed into
// place) and the run goes on. LOADFILE reads regular files only (anything else leaves the list
// as it was), and at most kMaxListFileLines lines of them.
#include "desktop/lists/list_command.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desktop/controls/controls.h"
#include "desktop/listing/directory_search.h"
#include "desktop/listing/entry_format.h"
#include "desktop/lists/list_file.h"
#include "desktop/lists/list_slots.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword_table.h"
#include "engine/params.h"
#include "engine/script_path.h"
#include "engine/text_codec.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace brenvik::desktop {
namespace {

using engine::Engine;
using engine::Text;

constexpr engine::Keywords kSubCommandText{kListSubCommandText};

// The sub-commands by their places in the keyword text.
enum SubCommand : int {
    kCreate = kSubCommandText.at("CREATE"),
    kClose = kSubCommandText.at("CLOSE"),
    kSeek = kSubCommandText.at("SEEK"),
    kAssign = kSubCommandText.at("ASSIGN"),
    kLoadFile = kSubCommandText.at("LOADFILE"),
    kFileList = kSubCommandText.at("FILELIST"),
    kDropFile = kSubCommandText.at("DROPFILE"),
    kSaveFile = kSubCommandText.at("SAVEFILE"),
    kPut = kSubCommandText.at("PUT"),
    kAdd = kSubCommandText.at("ADD"),
    kDelete = kSubCommandText.at("DELETE"),
    kClear = kSubCommandText.at("CLEAR"),
    kControls = kSubCommandText.at("CONTROLS"),
};

// A name written in full is found without searching the text.
constexpr engine::KeywordGroup<int, 13> kSubCommands{kSubCommandText.text,
                                                     {{{kCreate, "CREATE"},
                                                       {kClose, "CLOSE"},
                                                       {kSeek, "SEEK"},
                                                       {kAssign, "ASSIGN"},
                                                       {kLoadFile, "LOADFILE"},
                                                       {kFileList, "FILELIST"},
                                                       {kDropFile, "DROPFILE"},
                                                       {kSaveFile, "SAVEFILE"},
                                                       {kPut, "PUT"},
                                                       {kAdd, "ADD"},
                                                       {kDelete, "DELETE"},
                                                       {kClear, "CLEAR"},
                                                       {kControls, "CONTROLS"}}}};

// The sub-command a parameter names, 0 for none; -1 with error 2 for the empty parameter.
int SubCommandOf(Engine& e, Text word) {
    if (!engine::RequireParam(e, word.view())) return -1;
    word.upper();
    int sub = 0;
    return kSubCommands.find(word.view(), sub) ? sub : 0;
}

void Fail(Engine& e, int code) {
    e.state.errorCode = code;
}

void Create(Engine& e, const ListRef& list) {
    if (!list.numbered() || list.created()) {
        Fail(e, engine::kInvalidListOperation);
        return;
    }
    Text upper = engine::GetParam(e);
    upper.upper();
    list.slot()->list = std::make_unique<NumberedList>(upper == std::u32string_view(U"SORTED"),
                                                       e.platform.collation);
    list.slot()->position = 0;
}

void Assign(Engine& e, const ListRef& target) {
    ListRef source;
    if (!ResolveCreatedList(e, engine::GetParam(e), source)) return;
    target.clear();
    // The source's items, copied first: it may be the target, which is empty by now.
    std::vector<std::u32string> items;
    items.reserve(static_cast<std::size_t>(source.count()));
    const int n = source.count();
    if (source.numbered()) {
        for (int i = 0; i < n; ++i)
            items.emplace_back(source.list().item(i));
    } else {
        const int keep = source.position();
        Text item;
        for (int i = 0; i < n; ++i) {
            source.setPosition(i);
            source.item(item);
            items.emplace_back(item.view());
        }
        source.setPosition(keep);
    }
    const std::vector<std::u32string_view> views(items.begin(), items.end());
    if (!target.addAll(views)) Fail(e, engine::kInvalidListOperation);
    source.setPosition(0);
    target.setPosition(0);
}

// Reads the file a block at a time. A numbered list gets a new list of the lines, put in the
// slot only when the file has been read, so that a failure leaves the old items; a dialog
// list's lines are gathered first for the same reason. A file of more lines than the bound
// fills the list with as many and clears okFlag.
void LoadFile(Engine& e, const ListRef& list) {
    const Text name = engine::ResolveScriptPath(e, engine::GetParam(e));
    platform::FileSystem* fs = e.platform.files;
    std::string path;
    if (fs == nullptr || name.empty() ||
        !engine::ExistingOrHostPath(*fs, engine::EncodeUtf8(name.view()), path)) {
        e.state.okFlag = false;
        return;
    }
    // Lines go into the new numbered list in batches of at least this many; a sorted list merges
    // each batch with all its items, so its batches grow with it (as many lines as it holds),
    // which keeps the merging linear and the lines waiting at most as many as the list holds.
    constexpr std::size_t kBatch = 4096;
    std::unique_ptr<NumberedList> fresh;
    if (list.numbered()) fresh = std::make_unique<NumberedList>(list.list().sorted());
    ListFileLines lines;
    const auto flush = [&] {
        if (!fresh) return;
        fresh->addAll(lines.lines());
        lines.clear();
    };
    bool whole = true;  // not cut at the bound
    const bool read = fs->readInBlocks(path, [&](std::string_view block) {
        whole = lines.take(block);
        const std::size_t held = fresh && fresh->sorted() ? fresh->count() : 0;
        if (lines.lineCount() >= std::max(kBatch, held)) flush();
        return whole;
    });
    if (!read && whole) {
        e.state.okFlag = false;
        return;
    }
    if (whole) whole = lines.finish();
    flush();
    if (fresh) {
        list.slot()->list = std::move(fresh);
    } else {
        list.clear();
        if (!list.addAll(lines.lines())) Fail(e, engine::kInvalidListOperation);
    }
    list.setPosition(0);
    e.state.okFlag = whole;
}

void SaveFile(Engine& e, const ListRef& list) {
    const Text name = engine::GetParam(e);
    std::vector<std::u32string> copies;  // the items, which a list keeps in a form of its own
    const int n = list.count();
    copies.reserve(static_cast<std::size_t>(n));
    if (list.numbered()) {
        for (int i = 0; i < n; ++i)
            copies.push_back(list.list().item(i));
    } else {
        const int keep = list.position();
        Text item;
        for (int i = 0; i < n; ++i) {
            list.setPosition(i);
            list.item(item);
            copies.emplace_back(item.view());
        }
        list.setPosition(keep);
    }
    const std::vector<std::u32string_view> items(copies.begin(), copies.end());
    platform::FileSystem* fs = e.platform.files;
    std::string path;
    e.state.okFlag = fs != nullptr && !name.empty() &&
                     engine::ExistingOrHostPath(*fs, engine::EncodeUtf8(name.view()), path) &&
                     fs->writeFile(path, JoinListLines(items));
}

void FileList(Engine& e, const ListRef& list) {
    const Text pattern = engine::GetParam(e);
    const ListingOptions options = ParseAttributes(engine::GetParam(e).view());
    platform::FileSystem* fs = e.platform.files;
    if (fs == nullptr) return;
    std::vector<std::u32string> found;
    EntryFacts facts;
    Text entry;
    SearchDirectory(*fs, engine::EncodeUtf8(pattern.view()), options.mask,
                    [&](const platform::DirectoryEntry& d, unsigned attributes) {
                        facts.name = engine::TextFromUtf8(d.name);
                        facts.attributes = attributes;
                        facts.size = d.info.size;
                        if (options.time) {
                            const std::int64_t t = d.info.modifiedUnixSeconds;
                            facts.timeStamp =
                                DosTimeStamp(t + e.platform.clock->utcOffsetSeconds(t));
                        }
                        if (FormatEntry(options, facts, entry) && !entry.empty()) {
                            found.emplace_back(entry.view());
                        }
                        return true;
                    });
    const std::vector<std::u32string_view> views(found.begin(), found.end());
    if (!list.addAll(views)) Fail(e, engine::kInvalidListOperation);
}

// Adds "role:name" for each control of the window, in tree order; OKFlag tells whether the
// window's controls could be read, and the list is left as it was when not.
void Controls(Engine& e, const ListRef& list) {
    const Text title = engine::GetParam(e);
    if (!engine::RequireParam(e, title.view())) return;
    std::vector<std::u32string> refs;
    e.state.okFlag = ListWindowControls(e, title, refs);
    const std::vector<std::u32string_view> views(refs.begin(), refs.end());
    if (!list.addAll(views)) Fail(e, engine::kInvalidListOperation);
}

void DropFile(Engine& e, const ListRef& list) {
    DialogLists* dialog = ListSlotsOf(e).dialog;
    if (dialog == nullptr) return;
    for (const Text& name : dialog->takeDroppedFiles()) {
        if (!list.add(name.view())) {
            Fail(e, engine::kInvalidListOperation);
            return;
        }
    }
}

void Put(Engine& e, const ListRef& list) {
    const Text text = engine::GetParam(e);
    const bool done = list.inRange() ? list.put(text) : list.add(text.view());
    if (!done) {
        Fail(e, engine::kInvalidListOperation);
        return;
    }
    list.setPosition(list.position() + 1);
}

}  // namespace

void CmdList(Engine& e) {
    ListRef list;
    if (!ResolveList(e, engine::GetParam(e), list)) return;
    const int sub = SubCommandOf(e, engine::GetParam(e));
    if (sub < 0) return;  // error 2
    if (!list.created() && sub != kCreate) {
        Fail(e, engine::kInvalidListOperation);
        return;
    }
    switch (sub) {
        case kCreate:
            Create(e, list);
            break;
        case kClose:
            if (!list.numbered()) {
                Fail(e, engine::kInvalidListOperation);
            } else {
                list.slot()->list.reset();
            }
            break;
        case kSeek:
            list.setPosition(engine::TextToInt(engine::GetParam(e).view()));
            if (!list.inRange()) Fail(e, engine::kListIndexOutOfRange);
            break;
        case kAssign:
            Assign(e, list);
            break;
        case kLoadFile:
            LoadFile(e, list);
            break;
        case kFileList:
            FileList(e, list);
            break;
        case kDropFile:
            DropFile(e, list);
            break;
        case kSaveFile:
            SaveFile(e, list);
            break;
        case kPut:
            Put(e, list);
            break;
        case kAdd:
            if (!list.add(engine::GetParam(e).view())) Fail(e, engine::kInvalidListOperation);
            break;
        case kDelete:
            if (!list.erase()) {
                Fail(e,
                     list.inRange() ? engine::kInvalidListOperation : engine::kListIndexOutOfRange);
            }
            break;
        case kClear:
            list.clear();
            break;
        case kControls:
            Controls(e, list);
            break;
        default:
            if (e.state.errorCode == 0) Fail(e, engine::kInvalidListOperation);
            break;
    }
}

}  // namespace brenvik::desktop
