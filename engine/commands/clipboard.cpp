// CLIPBOARD CLEAR / CLIPBOARD APPEND, text: empties the desktop's clipboard, or adds a line to
// its text (the first line of an empty clipboard has no line break in front). okFlag tells
// whether the clipboard took the change: without a desktop there is none.
#include <string>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/clipboard.h"

namespace brenvik::engine {
namespace {

constexpr Keywords kKeywords{"CLEARAPPEND"};
constexpr int kClear = kKeywords.at("CLEAR");
constexpr int kAppend = kKeywords.at("APPEND");

bool Append(Engine& e) {
    platform::Clipboard* clipboard = e.platform.clipboard;
    std::string current;
    if (clipboard != nullptr) clipboard->readText(current);
    Text text = TextFromUtf8(current);
    const Text line = GetParam(e);
    if (!text.empty()) text.append(U"\r\n");
    text.append(line.view());
    return clipboard != nullptr && clipboard->setText(EncodeUtf8(text.view()));
}

}  // namespace

void CmdClipboard(Engine& e) {
    switch (KeywordPos(e, GetParam(e).view(), kKeywords)) {
        case kClear:
            e.state.okFlag = e.platform.clipboard != nullptr && e.platform.clipboard->clear();
            break;
        case kAppend:
            e.state.okFlag = Append(e);
            break;
        default:
            e.state.failUnlessFailed(kInvalidCommandParameter);
            break;
    }
}

}  // namespace brenvik::engine
