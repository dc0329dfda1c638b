// A script held as text in memory: the lines of a file's contents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script_source.h"

namespace brenvik::engine {

class TextScript final : public ScriptSource {
  public:
    TextScript() = default;
    // Bytes of a script file: UTF-8 (a byte-order mark in front is dropped), or Windows-1252 when
    // they are not valid UTF-8.
    static TextScript FromBytes(std::string_view bytes);

    // Replaces the whole text. Lines end at CR LF, LF or CR; a break at the very end starts no
    // further line. Each line keeps at most 255 characters.
    void setText(std::u32string_view text);

    int lineCount() const override { return static_cast<int>(starts_.size()); }
    void readLine(int i, Text& out) const override;
    std::uint64_t revision() const override { return revision_; }

  private:
    std::u32string chars_;               // every line's characters, one after the other
    std::vector<std::uint32_t> starts_;  // where each line begins in chars_
    std::vector<std::uint8_t> lengths_;
    std::uint64_t revision_ = 0;
};

}  // namespace brenvik::engine
