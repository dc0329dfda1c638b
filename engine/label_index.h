// Where each label stands, so that a jump costs the same however many lines precede its label.
//
// A label line has ":" as its first character; the name is the rest of the line, at most 127
// characters, blanks included, compared without regard to the case of a..z. The first line with
// a name wins. The index is rebuilt whenever the script's revision changes, so a jump finds
// exactly the line a scan from the top would find.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brenvik::engine {

class ScriptSource;

inline constexpr int kMaxLabelName = 127;

class LabelIndex {
  public:
    // The line of the first label named label (upper-cased by the caller), or -1.
    int find(const ScriptSource& source, std::u32string_view label);

  private:
    void rebuild(const ScriptSource& source);

    const ScriptSource* source_ = nullptr;
    std::uint64_t revision_ = 0;
    // Looks names up by view, so that a jump does not build a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::u32string_view s) const {
            return std::hash<std::u32string_view>{}(s);
        }
    };
    std::unordered_map<std::u32string, int, NameHash, std::equal_to<>> lines_;
};

}  // namespace brenvik::engine
