// Reals to text and back, the same on every target: the shortest decimal text that reads
// back to the same double (what std::to_chars writes), and a strict reader of decimal
// texts. Some standard libraries have no floating-point to_chars/from_chars, and the
// trace and dumps must read byte for byte the same wherever the program runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back to d: fixed or scientific notation, whichever is
// shorter (fixed on a tie), as std::to_chars(first, last, d) writes it ("0.1", "1e+21",
// "-0"). For finite values only; infinities and NaN give "inf", "-inf" and "nan".
std::string shortestReal(double d);

// A whole text of the form [-]digits[.digits][(e|E)[+|-]digits] (digits on at least one
// side of the point), read to the nearest double; nothing otherwise (no leading '+', no
// spaces, no hexadecimal, no "inf" or "nan"). Texts beyond the range of a double give an
// infinity or zero, as the nearest double.
std::optional<double> parseReal(std::string_view text);

} // namespace platform
