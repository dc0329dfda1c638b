// Conversion between real numbers and their script texts.
//
// Script values are texts; these helpers read a text as a real number and render a real number
// back as text, either in the general form used for arithmetic results or in the fixed form of
// @FORMAT. Everything here is locale independent: the decimal point is always '.', and callers
// substitute the user's separator where needed.

#ifndef BRENVIK_FUNCTIONS_NUMBER_FORMAT_H_
#define BRENVIK_FUNCTIONS_NUMBER_FORMAT_H_

#include <optional>
#include <string>
#include <string_view>

namespace brenvik::functions {

// Parses a real text: leading spaces, an optional sign, a mantissa of digits with an optional
// '.' and fraction (the point alone counts as 0), and an optional E/e exponent. Returns nullopt
// when the text is not a number, when the exponent lies outside -4998..4998, or when the value
// overflows the double range. Values too small for a double become 0 or a denormal.
std::optional<double> ParseReal(std::string_view text);

// General format: the value rounded to 15 significant digits, in plain notation or, for very
// large or small magnitudes, in scientific notation ("1.5E-7"), padded with blanks on the right
// to 14 characters. Uses '.' as the decimal point.
std::string FormatGeneral(double value);

// Fixed format of @FORMAT. `layout` is the middle of a printf-like "%-<layout>f" specification:
// "W", "W.D", ".D" or empty, W being a minimum width and D the number of decimals. Returns
// nullopt on failure (unsupported layout, or a value that is not finite) and an empty text when
// the format string is cut short before its final 'f'.
std::optional<std::string> FormatFixed(double value, std::string_view layout);

}  // namespace brenvik::functions

#endif  // BRENVIK_FUNCTIONS_NUMBER_FORMAT_H_
