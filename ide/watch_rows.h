// The rows of the watch window: the variables that are set, in the order %1..%9, %A..%Z, then
// the success flag, then empty rows to the last of the 36.
#pragma once

#include <array>
#include <string>

namespace brenvik::engine {
class Vars;
}

namespace brenvik::ide {

// 35 variables and the OK row.
inline constexpr int kWatchRowCount = 36;

struct WatchRow {
    std::string name;   // "%1", "%A", "OK", or empty; UTF-8
    std::string value;  // the variable's value, "True" or "False" for OK, or empty; UTF-8
    friend bool operator==(const WatchRow&, const WatchRow&) = default;
};

using WatchRows = std::array<WatchRow, kWatchRowCount>;

// A variable is listed when it holds a value, the empty text included; one never given a value
// since the last fill of the parameters is left out.
WatchRows ShowVariables(const engine::Vars& vars, bool okFlag);

}  // namespace brenvik::ide
