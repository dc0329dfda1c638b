// Block matching in the editor: the lines that belong with the caret's line. IF, ELSE and END
// of one IF block; REPEAT and UNTIL of one loop; a label and the GOTO and GOSUB lines that name
// it. A line without its partner (an END without IF, an IF without END, a GOTO to no label) is
// unbalanced.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace brenvik::ide {

struct BlockMatch {
    std::vector<int> partners;  // 0-based lines, in order; empty when the line has none
    bool unbalanced = false;    // the line opens, continues or closes a block that is not whole
};

// The match of line in a script of count lines, read with lineAt.
BlockMatch MatchBlock(int count, const std::function<QString(int)>& lineAt, int line);

}  // namespace brenvik::ide
