#include "functions/number_format.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

namespace brenvik::functions {
namespace {

// Largest exponent magnitude accepted in a real text.
constexpr int kMaxTextExponent = 4998;

// Significant digits kept by the general format.
constexpr int kGeneralDigits = 15;

// Significant digits of the decimal expansion every rendering starts from.
constexpr int kExpansionDigits = 18;

// Minimum width of the general format.
constexpr std::size_t kGeneralWidth = 14;

// Fixed format: decimals used when the layout gives none (or too many), the largest decimal
// count honoured, the largest exponent still rendered in fixed notation, the length of the cut
// printf specification and the longest result.
constexpr int kDefaultDecimals = 2;
constexpr int kMaxDecimals = 18;
constexpr int kMaxFixedExponent = 18;
constexpr std::size_t kSpecLength = 7;
constexpr std::size_t kMaxFixedLength = 255;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number 0.d1d2...dk x 10^exponent. Zero has no digits and exponent 0. The digits
// never end in '0'; digits past the stored ones read as zeros.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool IsZero() const { return digits.empty(); }

    // Digit at 1-based position `pos`; positions outside the stored digits read as '0'.
    char DigitAt(int pos) const {
        if (pos < 1 || pos > static_cast<int>(digits.size())) return '0';
        return digits[static_cast<std::size_t>(pos - 1)];
    }

    void DropTrailingZeros() {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty()) exponent = 0;
    }

    // Keeps the first `keep` digits; the digit after them rounds the kept part up in magnitude
    // when it is 5 or more. Nothing is kept when `keep` is negative, so the value becomes zero.
    void RoundTo(int keep) {
        if (keep >= static_cast<int>(digits.size())) return;
        if (keep < 0) {
            digits.clear();
            exponent = 0;
            return;
        }
        const char next = digits[static_cast<std::size_t>(keep)];
        digits.resize(static_cast<std::size_t>(keep));
        if (next >= '5') {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') {
                digits[i - 1] = '0';
                --i;
            }
            if (i == 0) {
                // Every kept digit carried (or none was kept): the value becomes 10^exponent.
                digits.assign(1, '1');
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
        DropTrailingZeros();
    }
};

// Expands a finite value to 18 significant decimal digits (correctly rounded), trailing zeros
// dropped.
Decimal Expand(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0) return d;

    // Scientific form "d.ddddddddddddddddde+XX".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof(buf), std::fabs(value),
                                   std::chars_format::scientific, kExpansionDigits - 1);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e_pos = text.find('e');

    d.digits.push_back(text[0]);
    for (std::size_t i = 2; i < e_pos; ++i)
        d.digits.push_back(text[i]);

    std::string_view exp_text = text.substr(e_pos + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    int sci_exponent = 0;
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), sci_exponent);
    // d.ddd x 10^x equals 0.dddd x 10^(x+1).
    d.exponent = sci_exponent + 1;
    d.DropTrailingZeros();
    return d;
}

void PadRight(std::string& text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
}

// Renders a decimal in the general notation: scientific when the exponent is above 15 or below
// -3, plain otherwise. Zero never carries a sign.
std::string RenderGeneral(const Decimal& d) {
    std::string out;
    if (d.IsZero()) return "0";
    if (d.negative) out.push_back('-');

    const int k = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    if (e > 15 || e < -3) {
        out.push_back(d.digits[0]);
        if (k > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        out.push_back('E');
        out.append(std::to_string(e - 1));
    } else if (e <= 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-e), '0');
        out.append(d.digits);
    } else {
        for (int pos = 1; pos <= e; ++pos)
            out.push_back(d.DigitAt(pos));
        if (k > e) {
            out.push_back('.');
            out.append(d.digits, static_cast<std::size_t>(e));
        }
    }
    return out;
}

// The parts of a supported fixed layout.
struct FixedLayout {
    std::size_t width = 0;
    int decimals = kDefaultDecimals;
};

// Parses a layout of the form W, W.D, .D or empty. Returns nullopt for anything else.
std::optional<FixedLayout> ParseLayout(std::string_view layout) {
    FixedLayout result;
    std::size_t i = 0;

    std::size_t width = 0;
    while (i < layout.size() && IsDigit(layout[i])) {
        width = width * 10 + static_cast<std::size_t>(layout[i] - '0');
        ++i;
    }
    result.width = width;
    if (i == layout.size()) return result;

    if (layout[i] != '.') return std::nullopt;
    ++i;
    const std::size_t decimals_start = i;
    int decimals = 0;
    while (i < layout.size() && IsDigit(layout[i])) {
        // The cut specification keeps the layout to a few characters, so this cannot overflow.
        decimals = decimals * 10 + (layout[i] - '0');
        ++i;
    }
    if (i == decimals_start || i != layout.size()) return std::nullopt;
    if (decimals <= kMaxDecimals) result.decimals = decimals;
    return result;
}

// Renders a decimal already rounded to `decimals` places in fixed notation.
std::string RenderFixed(const Decimal& d, int decimals) {
    std::string out;
    if (d.negative && !d.IsZero()) out.push_back('-');
    if (d.exponent <= 0) {
        out.push_back('0');
    } else {
        for (int pos = 1; pos <= d.exponent; ++pos)
            out.push_back(d.DigitAt(pos));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 1; i <= decimals; ++i)
            out.push_back(d.DigitAt(d.exponent + i));
    }
    return out;
}

}  // namespace

std::optional<double> ParseReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    const std::size_t int_start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const std::string_view int_digits = text.substr(int_start, i - int_start);

    std::string_view frac_digits;
    bool has_point = false;
    if (i < text.size() && text[i] == '.') {
        has_point = true;
        ++i;
        const std::size_t frac_start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        frac_digits = text.substr(frac_start, i - frac_start);
    }
    if (int_digits.empty() && !has_point) return std::nullopt;

    int exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exp_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            ++i;
        }
        const std::size_t exp_start = i;
        while (i < text.size() && IsDigit(text[i])) {
            // Saturate just above the limit so long digit runs cannot overflow.
            if (exponent <= kMaxTextExponent) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == exp_start) return std::nullopt;
        if (exponent > kMaxTextExponent) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    // Canonical form "I.FeX" with both I and F non-empty, which from_chars always accepts.
    std::string canonical;
    canonical.reserve(int_digits.size() + frac_digits.size() + 16);
    if (int_digits.empty()) {
        canonical.push_back('0');
    } else {
        canonical.append(int_digits);
    }
    canonical.push_back('.');
    if (frac_digits.empty()) {
        canonical.push_back('0');
    } else {
        canonical.append(frac_digits);
    }
    canonical.push_back('e');
    canonical.append(std::to_string(exponent));

    double value = 0.0;
    const auto res = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range means either overflow or underflow to zero; tell them apart by the
        // position of the first significant digit.
        const std::size_t first = int_digits.find_first_not_of('0');
        long long magnitude = 0;  // value = 0.d1d2... x 10^magnitude
        if (first != std::string_view::npos) {
            magnitude = static_cast<long long>(int_digits.size() - first);
        } else {
            const std::size_t frac_first = frac_digits.find_first_not_of('0');
            if (frac_first == std::string_view::npos) return negative ? -0.0 : 0.0;
            magnitude = -static_cast<long long>(frac_first);
        }
        magnitude += exponent;
        if (magnitude > 0) return std::nullopt;
        value = 0.0;
    } else if (res.ec != std::errc{} || res.ptr != canonical.data() + canonical.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::string FormatGeneral(double value) {
    std::string out;
    if (std::isnan(value)) {
        out = "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else {
        Decimal d = Expand(value);
        d.RoundTo(kGeneralDigits);
        out = RenderGeneral(d);
    }
    PadRight(out, kGeneralWidth);
    return out;
}

std::optional<std::string> FormatFixed(double value, std::string_view layout) {
    // The layout sits inside "%-...f" and the format string keeps only its first characters; a
    // format string cut before its 'f' produces an empty text.
    std::string spec = "%-";
    spec.append(layout);
    spec.push_back('f');
    if (spec.size() > kSpecLength) spec.resize(kSpecLength);
    if (spec.back() != 'f') return std::string{};

    const std::string_view kept_layout = std::string_view(spec).substr(2, spec.size() - 3);
    const std::optional<FixedLayout> parsed = ParseLayout(kept_layout);
    if (!parsed) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;

    Decimal d = Expand(value);
    std::string out;
    if (d.exponent > kMaxFixedExponent) {
        // Too large for fixed notation: general notation with all 18 digits.
        out = RenderGeneral(d);
    } else {
        d.RoundTo(d.exponent + parsed->decimals);
        out = RenderFixed(d, parsed->decimals);
    }
    PadRight(out, parsed->width);
    if (out.size() > kMaxFixedLength) out.resize(kMaxFixedLength);
    return out;
}

}  // namespace brenvik::functions
