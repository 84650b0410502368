// Number formatting: see UtilNumber.h.
#include "engine/util/vars/UtilNumber.h"

#include "engine/util/vars/UtilString.h"
#include "platform/dyn/Value.h"

#include <cmath>

namespace engine {

// Formats a number by splitting it into sign, whole part and fraction, turning each into text and
// joining them with the given separators. Working on the magnitude keeps the minus sign out of the
// digit grouping.
std::string UtilNumber::numberFormat(double number, int decimals,
                                     const std::string& decimalSeparator,
                                     const std::string& thousandsSeparator) {
    std::string sign = number < 0 ? "-" : "";
    double magnitude = std::abs(number);
    double whole = std::floor(magnitude);

    std::string integerPart = platform::Value(whole).asText();
    // Counting from the right puts the short group in front: "12345" becomes "12.345".
    if (!thousandsSeparator.empty())
        integerPart = UtilString::wordwrap(integerPart, 3, thousandsSeparator, true);

    // The digits after the point of the fraction's shortest text form (0.5 -> "5").
    std::string fraction = platform::Value(magnitude - whole).asText();
    size_t point = fraction.find('.');
    // A whole number leaves a fraction text without a point, so the digits start as "0" and the
    // loop below fills them to "00" for two decimals.
    std::string decimalPart = point == std::string::npos ? "0" : fraction.substr(point + 1);
    if (decimals >= 0 && decimalPart.size() > size_t(decimals))
        decimalPart.resize(size_t(decimals));
    while (decimalPart.size() < size_t(std::max(decimals, 0)))
        decimalPart += '0';

    std::string out = sign + integerPart;
    if (decimals > 0) out += decimalSeparator + decimalPart;
    return out;
}

} // namespace engine
