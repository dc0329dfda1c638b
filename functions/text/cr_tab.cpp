// @CR(any) and @TAB(any): one control character. The argument is evaluated for its effects only.
#include "functions/families.h"

namespace brenvik::functions {
namespace {

Text ControlChar(Engine& e, char32_t c) {
    Text t;
    ReadArgView(e, t);
    t.clear();
    t.push_back(c);
    return t;
}

}  // namespace

Text FnCr(Engine& e) {
    return ControlChar(e, U'\r');
}

Text FnTab(Engine& e) {
    return ControlChar(e, U'\t');
}

}  // namespace brenvik::functions
