// @SUM, @DIFF, @PROD, @DIV, @SUCC, @PRED: signed 32-bit arithmetic on integer texts.
//
// Every argument is read before any is judged; okFlag tells whether all were integer texts (the
// empty text is not one) and the operation succeeded. Sums, differences and products wrap around
// modulo 2^32; a quotient truncates toward zero, and division by 0 or -2147483648 / -1 fails.
#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "functions/families.h"

namespace brenvik::functions {
namespace {

using std::int32_t;
using std::uint32_t;

// The operation's result, or false when it has none.
using BinaryOp = bool (*)(int32_t a, int32_t b, int32_t& result);

int32_t Wrap(uint32_t bits) {
    return static_cast<int32_t>(bits);
}

Text Finish(Engine& e, bool ok, int32_t value) {
    e.state.okFlag = ok;
    return ok ? engine::IntToText(value) : Text();
}

Text Binary(Engine& e, BinaryOp op) {
    Text scratchFirst;
    Text scratchSecond;
    const std::u32string_view first = ReadArgView(e, scratchFirst);
    const std::u32string_view second = ReadArgView(e, scratchSecond);
    int32_t a;
    int32_t b;
    int32_t result = 0;
    const bool ok = engine::ParseIntegerText(first, a) && engine::ParseIntegerText(second, b) &&
                    op(a, b, result);
    return Finish(e, ok, result);
}

// A decimal text of one to nine digits without a sign or leading zeros ("0" itself included): the
// form IntToText writes, whose value fits with room to spare.
bool IsPlainDecimal(std::u32string_view s) {
    if (s.empty() || s.size() > 9 || (s[0] == U'0' && s.size() > 1)) return false;
    for (char32_t c : s) {
        if (c < U'0' || c > U'9') return false;
    }
    return true;
}

// The successor or predecessor of a plain decimal text, worked out on its digits; false for a
// predecessor of "0", which has a sign.
bool StepDecimal(std::u32string_view s, bool up, Text& result) {
    if (!IsPlainDecimal(s) || (!up && s == U"0")) return false;
    result.assign(s);
    const char32_t wrap = up ? U'9' : U'0';
    int i = result.size() - 1;
    while (i >= 0 && result[i] == wrap) {
        result[i] = up ? U'0' : U'9';
        --i;
    }
    if (i < 0) {
        result.insert(0, U"1");  // 999 + 1
    } else {
        result[i] = up ? result[i] + 1 : result[i] - 1;
        if (result[0] == U'0' && result.size() > 1) result.erase(0, 1);  // 100 - 1
    }
    return true;
}

Text Step(Engine& e, uint32_t delta) {
    Text scratch;
    const std::u32string_view arg = ReadArgView(e, scratch);
    Text result;
    if ((delta == 1u || delta == 0u - 1u) && StepDecimal(arg, delta == 1u, result)) {
        e.state.okFlag = true;
        return result;
    }
    int32_t a;
    const bool ok = engine::ParseIntegerText(arg, a);
    return Finish(e, ok, ok ? Wrap(static_cast<uint32_t>(a) + delta) : 0);
}

bool Add(int32_t a, int32_t b, int32_t& r) {
    r = Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    return true;
}

bool Subtract(int32_t a, int32_t b, int32_t& r) {
    r = Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    return true;
}

bool Multiply(int32_t a, int32_t b, int32_t& r) {
    r = Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    return true;
}

bool Divide(int32_t a, int32_t b, int32_t& r) {
    if (b == 0 || (a == std::numeric_limits<int32_t>::min() && b == -1)) return false;
    r = a / b;
    return true;
}

}  // namespace

Text FnSum(Engine& e) {
    return Binary(e, Add);
}
Text FnDiff(Engine& e) {
    return Binary(e, Subtract);
}
Text FnProd(Engine& e) {
    return Binary(e, Multiply);
}
Text FnDiv(Engine& e) {
    return Binary(e, Divide);
}
Text FnSucc(Engine& e) {
    return Step(e, 1u);
}
Text FnPred(Engine& e) {
    return Step(e, 0u - 1u);
}

}  // namespace brenvik::functions
