// The text files of LOADFILE and SAVEFILE: one item per line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenvik::desktop {

// The most lines LOADFILE reads from one file; the rest of a longer file is not read. A bound, so
// that a file without end (or a mistaken one of gigabytes) ends in a clear failure rather than
// in all of the machine's memory: a million items of 255 characters take about 1 GB.
inline constexpr std::size_t kMaxListFileLines = 1'000'000;

// The lines of a list file, taken from its bytes a block at a time: a line ends at CR LF, CR or
// LF, character 26 ends the whole text, and a last line without an end counts when it is not
// empty. A byte order mark at the start is skipped. Each line is decoded on its own (UTF-8 when
// it is valid UTF-8, else Windows-1252) and cut to 255 characters, so that a line of any length
// costs no more than that.
class ListFileLines {
  public:
    // The next bytes of the file; false once the file holds more than kMaxListFileLines lines
    // (the first kMaxListFileLines stay, and nothing more is taken).
    bool take(std::string_view block);
    // The end of the file: the last line, if it has no end of its own.
    bool finish();

    // The lines taken since the last clear(), as views into this object.
    std::vector<std::u32string_view> lines() const;
    std::size_t lineCount() const { return lines_.size(); }
    // Forgets the lines taken (the count of lines read so far stays, for the bound).
    void clear();

  private:
    // Skips a byte order mark at the start of the bytes gathered so far, and takes the rest.
    bool start();
    bool endLine();

    std::string pending_;   // the start of the line being read, at most kKeptBytes
    bool cut_ = false;      // the line being read is longer than what pending_ keeps
    bool afterCr_ = false;  // the last byte taken was a CR (an LF next belongs to it)
    bool ended_ = false;    // a character 26 has ended the text
    bool started_ = false;  // the first bytes have been looked at for a byte order mark
    std::size_t total_ = 0;
    std::u32string pool_;
    std::vector<std::pair<std::size_t, std::size_t>> lines_;  // start and length in pool_
};

// The items as a file's bytes: UTF-8, every line ended by CR LF.
std::string JoinListLines(const std::vector<std::u32string_view>& items);

}  // namespace brenvik::desktop
