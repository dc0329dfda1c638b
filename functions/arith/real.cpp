// @FADD, @FSUB, @FMUL, @FDIV, @FLN, @FEXP: double-precision arithmetic on real texts.
//
// Every argument is read before any is judged; okFlag tells whether all were real texts and the
// operation gave a finite result. Division by zero, overflow and the logarithm of a number that is
// not positive fail with the empty text; an underflow gives 0 or a tiny value. Results are printed
// in the general format with the user's decimal separator.
#include <cmath>

#include "engine/engine.h"
#include "functions/arith/real_text.h"
#include "functions/families.h"
#include "functions/number_format.h"

namespace brenvik::functions {
namespace {

// The operation's result, or false when it has none.
using BinaryOp = bool (*)(double x, double y, double& result);
using UnaryOp = bool (*)(double x, double& result);

Text Finish(Engine& e, bool ok, double value) {
    ok = ok && std::isfinite(value);
    e.state.okFlag = ok;
    return ok ? LocalizeNumber(e, FormatGeneral(value)) : Text();
}

Text Binary(Engine& e, BinaryOp op) {
    const Text first = ReadArg(e);
    const Text second = ReadArg(e);
    double x;
    double y;
    double result = 0.0;
    const bool ok = ParseRealText(first, x) && ParseRealText(second, y) && op(x, y, result);
    return Finish(e, ok, result);
}

Text Unary(Engine& e, UnaryOp op) {
    const Text arg = ReadArg(e);
    double x;
    double result = 0.0;
    const bool ok = ParseRealText(arg, x) && op(x, result);
    return Finish(e, ok, result);
}

bool Add(double x, double y, double& r) {
    r = x + y;
    return true;
}

bool Subtract(double x, double y, double& r) {
    r = x - y;
    return true;
}

bool Multiply(double x, double y, double& r) {
    r = x * y;
    return true;
}

bool Divide(double x, double y, double& r) {
    if (y == 0.0) return false;
    r = x / y;
    return true;
}

bool Log(double x, double& r) {
    if (!(x > 0.0)) return false;
    r = std::log(x);
    return true;
}

bool Exp(double x, double& r) {
    r = std::exp(x);
    return true;
}

}  // namespace

Text FnFAdd(Engine& e) {
    return Binary(e, Add);
}
Text FnFSub(Engine& e) {
    return Binary(e, Subtract);
}
Text FnFMul(Engine& e) {
    return Binary(e, Multiply);
}
Text FnFDiv(Engine& e) {
    return Binary(e, Divide);
}
Text FnFLn(Engine& e) {
    return Unary(e, Log);
}
Text FnFExp(Engine& e) {
    return Unary(e, Exp);
}

}  // namespace brenvik::functions
