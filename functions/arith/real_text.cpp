/*
 * Converts between script text and the byte strings of the number code: parsing narrows the
 * characters to ASCII for ParseReal, and printing widens them again, swapping each point for the
 * user's separator.
 */
#include "functions/arith/real_text.h"

#include <string>

#include "engine/engine.h"
#include "functions/number_format.h"
#include "platform/number_locale.h"

namespace brenvik::functions {

bool ParseRealText(const engine::Text& text, double& value) {
    char bytes[engine::kMaxText];
    for (int i = 0; i < text.size(); ++i) {
        // Only ASCII characters can be part of a real text.
        if (text[i] > 0x7F) return false;
        bytes[i] = static_cast<char>(text[i]);
    }
    const auto parsed = ParseReal(std::string_view(bytes, static_cast<std::size_t>(text.size())));
    if (!parsed) return false;
    // Written only on success, so a failed parse leaves the caller's value as it was.
    value = *parsed;
    return true;
}

engine::Text LocalizeNumber(const engine::Engine& e, std::string_view printed) {
    std::size_t core = printed.size();
    while (core > 0 && printed[core - 1] == ' ')
        --core;
    // Zero means there is no padding to keep. For "1.5   " core is 3 and width 6, so a
    // two-character separator leaves two blanks, not three.
    const std::size_t width = core < printed.size() ? printed.size() : 0;

    const std::u32string own = e.platform.numberLocale != nullptr
                                   ? e.platform.numberLocale->decimalSeparator()
                                   : std::u32string();
    // This may be a view into own, which must therefore outlive the loop below.
    const std::u32string_view separator = own.empty() ? std::u32string_view(U".") : own;

    engine::Text out;
    for (std::size_t i = 0; i < core; ++i) {
        if (printed[i] == '.') {
            out.append(separator);
        } else {
            out.push_back(static_cast<unsigned char>(printed[i]));
        }
    }
    while (static_cast<std::size_t>(out.size()) < width && out.size() < engine::kMaxText) {
        out.push_back(engine::kBlank);
    }
    return out;
}

}  // namespace brenvik::functions
