#include "engine/command_line.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"

namespace brenvik::engine {
namespace {

// Longest piece taken when no end mark follows it.
constexpr std::size_t kMaxUnendedPiece = 254;

}  // namespace

void ParseCommandLine(Engine& e, bool typed) {
    e.vars.clearAll();
    if (e.clearListSlots) e.clearListSlots();
    std::u32string rest(typed ? e.state.commandLineText.view() : e.programCommandLine.view());
    for (int slot = 1; slot <= 9; ++slot) {
        if (slot > 1 && rest.empty()) break;
        char32_t endMark = kBlank;
        if (!rest.empty() && rest[0] == U'"') {
            rest.erase(0, 1);
            endMark = U'"';
        }
        const std::size_t end = rest.find(endMark);
        if (end == std::u32string::npos) {
            const std::size_t n = std::min(rest.size(), kMaxUnendedPiece);
            e.vars.assign(slot, Text(std::u32string_view(rest).substr(0, n)));
            rest.erase(0, n);
        } else {
            e.vars.assign(slot, Text(std::u32string_view(rest).substr(0, end)));
            rest.erase(0, end + 1);
        }
        rest = std::u32string(TrimBlanks(rest));
    }
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line.push_back(' ');
        const std::string& a = args[i];
        if (a.empty() || a.find(' ') != std::string::npos) {
            line += '"' + a + '"';
        } else {
            line += a;
        }
    }
    return line;
}

}  // namespace brenvik::engine
