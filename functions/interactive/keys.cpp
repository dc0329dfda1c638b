// The key texts that WINDOW SEND types: @KEY(name) gives the one character that stands for a
// named key, @SHIFT, @CTRL and @ALT (key text) enclose a key text in the codes that press and
// release the modifier. None of them changes okFlag. The characters are those of
// engine/key_codes.h.
#include <string_view>

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/key_codes.h"
#include "engine/keyword.h"
#include "functions/families.h"

namespace brenvik::functions {
namespace {

// Ten cells of five characters, cell k naming the key of code 240 + k.
constexpr std::string_view kKeyNames = "HOME END  UP   DOWN LEFT RIGHTPGUP PGDN INS  DEL  ";

using engine::KeyChar;

// The key text between the key characters of the modifier's codes down and down + 1.
Text Enclosed(Engine& e, int down) {
    const Text keys = ReadArg(e);
    Text t;
    t.push_back(KeyChar(down));
    t.append(keys.view());
    t.push_back(KeyChar(down + 1));
    return t;
}

}  // namespace

// "F" and a number 1..12 in the next two characters (anything after them ignored, so F123 is
// F12) is a function key; any other name is looked up as a piece of the key-name text, the code
// following from where its first occurrence starts (position p, 1-based, gives 240 + p div 5):
// "PG" is PGUP, "OME" HOME, "D" END. Error 13 for a name found neither way.
Text FnKey(Engine& e) {
    Text name = ReadArg(e);
    name.upper();
    int code = 0;
    if (!name.empty() && name[0] == U'F') {
        const int n = engine::TextToInt(name.substr(1, 2).view());
        if (n >= 1 && n <= 12) code = 227 + n;
    } else {
        const int p = engine::KeywordLookup(name.view(), kKeyNames);
        if (p != 0) code = 240 + p / 5;
    }
    if (code == 0) {
        e.state.errorCode = engine::kInvalidFunctionArgument;
        return {};
    }
    Text t;
    t.push_back(KeyChar(code));
    return t;
}

Text FnShift(Engine& e) {
    return Enclosed(e, 250);
}

Text FnCtrl(Engine& e) {
    return Enclosed(e, 252);
}

Text FnAlt(Engine& e) {
    return Enclosed(e, 254);
}

}  // namespace brenvik::functions
