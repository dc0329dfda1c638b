/*
 * Turns the bytes of a list file into lines, and items back into bytes. Blocks go through take(),
 * which holds back the first bytes until a byte order mark can be told, then splits at line ends;
 * endLine() decodes each line into one shared pool. finish() must follow the last block, or a last
 * line without an end is lost.
 */
#include "desktop/lists/list_file.h"

#include "engine/text.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

// Enough bytes of a line for its first 255 characters in UTF-8 as in Windows-1252.
constexpr std::size_t kKeptBytes = 4 * engine::kMaxText + 4;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool ListFileLines::take(std::string_view block) {
    if (!started_) {
        // The first three bytes are gathered to look for the mark.
        pending_.append(block);
        // With fewer than three bytes nothing is decided yet; a file that short reaches start()
        // through finish().
        return pending_.size() < kByteOrderMark.size() || start();
    }
    for (std::size_t i = 0; i < block.size() && !ended_; ++i) {
        const char c = block[i];
        // The CR has already ended the line, even if it came in the block before: "a\r" then "\nb"
        // gives a and b, with no empty line between.
        if (c == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (c == '\r' || c == '\n') {
            if (!endLine()) return false;
        } else if (c == '\x1A') {
            ended_ = true;
        } else if (pending_.size() < kKeptBytes) {
            pending_.push_back(c);
        } else {
            cut_ = true;
        }
    }
    return true;
}

bool ListFileLines::start() {
    // Set before take() is called, which would otherwise gather the same bytes and come back here.
    started_ = true;
    std::string head;
    head.swap(pending_);
    const std::size_t skip = head.rfind(kByteOrderMark, 0) == 0 ? kByteOrderMark.size() : 0;
    return take(std::string_view(head).substr(skip));
}

bool ListFileLines::finish() {
    if (!started_ && !start()) return false;
    return pending_.empty() || endLine();
}

bool ListFileLines::endLine() {
    if (++total_ > kMaxListFileLines) return false;
    std::string_view bytes = pending_;
    if (cut_) {
        // A character cut in two at the end of what was kept is dropped, so that a UTF-8 line
        // is still read as UTF-8.
        std::size_t end = bytes.size();
        while (end > 0 && IsContinuation(bytes[end - 1]))
            --end;
        if (end > 0 && static_cast<unsigned char>(bytes[end - 1]) >= 0xC0)
            bytes = bytes.substr(0, end - 1);
    }
    std::u32string text = engine::DecodeExternal(bytes);
    if (text.size() > static_cast<std::size_t>(engine::kMaxText)) text.resize(engine::kMaxText);
    // Offsets rather than views, because a growing pool_ may move its characters.
    lines_.emplace_back(pool_.size(), text.size());
    pool_.append(text);
    pending_.clear();
    cut_ = false;
    return true;
}

std::vector<std::u32string_view> ListFileLines::lines() const {
    std::vector<std::u32string_view> views;
    views.reserve(lines_.size());
    const std::u32string_view pool = pool_;
    for (const auto& [start, length] : lines_)
        views.push_back(pool.substr(start, length));
    return views;
}

void ListFileLines::clear() {
    pool_.clear();
    lines_.clear();
}

std::string JoinListLines(const std::vector<std::u32string_view>& items) {
    std::string bytes;
    for (std::u32string_view item : items) {
        bytes += engine::EncodeUtf8(item);
        // An empty item becomes a bare CR LF, which take() reads back as an empty line.
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace brenvik::desktop
