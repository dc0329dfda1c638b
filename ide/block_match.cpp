/*
 * Finds the lines that belong with one line of a script by classifying every line first and then
 * taking one of two paths. Labels and jumps are paired by comparing label names over the whole
 * script. Block words are paired by replaying the script from the top with a stack, stopping as
 * soon as the block that holds the asked line is known.
 */
#include "ide/block_match.h"

#include <algorithm>
#include <string>

#include "engine/commands.h"
#include "engine/decoded_lines.h"
#include "engine/text.h"

namespace brenvik::ide {
namespace {

using engine::Command;

enum class Kind { kOther, kIf, kElse, kEnd, kRepeat, kUntil, kLabel, kJump };

struct Line {
    Kind kind = Kind::kOther;
    QString label;  // of a label line or a jump, upper-cased
};

Line Classify(const QString& text) {
    Line out;
    const QString trimmed = text.trimmed();
    // Tested on the untrimmed text, so a colon after leading blanks does not make a label. The
    // label is the first word after the colon: ":start here" gives "START".
    if (text.startsWith(u':')) {
        out.kind = Kind::kLabel;
        out.label = text.mid(1).trimmed().section(u' ', 0, 0).toUpper();
        return out;
    }
    // Only the decoder gets the shortened line; the label of a jump is cut from the full text
    // below.
    const std::u32string chars = text.left(engine::kMaxText).toStdU32String();
    const engine::DecodedLine d = engine::DecodeLine(engine::Text(std::u32string_view(chars)));
    if (d.kind != engine::DecodedLine::Kind::kCommand) return out;
    switch (static_cast<Command>(d.id)) {
        case Command::kIf:
            out.kind = Kind::kIf;
            break;
        case Command::kElse:
            out.kind = Kind::kElse;
            break;
        case Command::kEnd:
            out.kind = Kind::kEnd;
            break;
        case Command::kRepeat:
            out.kind = Kind::kRepeat;
            break;
        case Command::kUntil:
            out.kind = Kind::kUntil;
            break;
        case Command::kGoto:
        case Command::kGosub:
            out.kind = Kind::kJump;
            // scanPos counts from 1 and QString from 0, hence the subtraction. Upper-casing here
            // and for label lines lets "GOTO start" find ":Start".
            out.label = text.mid(d.scanPos - 1).trimmed().section(u' ', 0, 0).toUpper();
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

BlockMatch MatchBlock(int count, const std::function<QString(int)>& lineAt, int line) {
    BlockMatch match;
    // A line outside the script gives an empty match that is not marked unbalanced.
    if (line < 0 || line >= count) return match;
    std::vector<Line> lines(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines[static_cast<std::size_t>(i)] = Classify(lineAt(i));
    const Line& here = lines[static_cast<std::size_t>(line)];

    if (here.kind == Kind::kLabel || here.kind == Kind::kJump) {
        bool labelFound = false;
        for (int i = 0; i < count; ++i) {
            const Line& l = lines[static_cast<std::size_t>(i)];
            // Lines that are neither labels nor jumps have an empty label, which equals that of a
            // GOTO without a name; the kind tests below keep them out.
            if (i == line || l.label != here.label) continue;
            if (here.kind == Kind::kLabel && l.kind == Kind::kJump) match.partners.push_back(i);
            if (here.kind == Kind::kJump && l.kind == Kind::kLabel) {
                match.partners.push_back(i);
                labelFound = true;
            }
        }
        // Only a jump can be unbalanced here; a label that no line jumps to is whole. Repeated
        // labels of the same name all become partners of the jump.
        match.unbalanced = here.kind == Kind::kJump && !labelFound;
        return match;
    }
    if (here.kind == Kind::kOther) return match;

    // The blocks, with one stack for IF and REPEAT as the run nests them.
    struct Open {
        Kind kind;
        std::vector<int> members;
    };
    std::vector<Open> stack;
    // Reports whether the asked line is among members and, if so, fills match with the others.
    // True ends the search; false means the block is another one and the scan goes on.
    auto finish = [&](const std::vector<int>& members, bool whole) {
        if (std::find(members.begin(), members.end(), line) == members.end()) return false;
        for (int m : members) {
            if (m != line) match.partners.push_back(m);
        }
        match.unbalanced = !whole;
        return true;
    };
    for (int i = 0; i < count; ++i) {
        const Kind k = lines[static_cast<std::size_t>(i)].kind;
        if (k == Kind::kIf || k == Kind::kRepeat) {
            stack.push_back({k, {i}});
        } else if (k == Kind::kElse) {
            // Only the innermost open block counts: an ELSE inside a REPEAT that is itself inside
            // an IF does not reach the IF and stands alone.
            if (!stack.empty() && stack.back().kind == Kind::kIf) {
                stack.back().members.push_back(i);
            } else if (finish({i}, false)) {
                return match;
            }
        } else if (k == Kind::kEnd || k == Kind::kUntil) {
            const Kind opener = k == Kind::kEnd ? Kind::kIf : Kind::kRepeat;
            if (!stack.empty() && stack.back().kind == opener) {
                stack.back().members.push_back(i);
                // Taken out before pop_back, which destroys the entry that holds them.
                const std::vector<int> members = std::move(stack.back().members);
                stack.pop_back();
                if (finish(members, true)) return match;
            } else if (finish({i}, false)) {
                return match;
            }
        }
    }
    // Whatever is still open was never closed, so its lines are partners of each other but
    // unbalanced.
    for (const Open& o : stack) {
        if (finish(o.members, false)) return match;
    }
    return match;
}

}  // namespace brenvik::ide
