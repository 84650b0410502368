#include "platform/dyn/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#if defined(__GLIBC__)
#include <locale.h>
#endif

namespace platform {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits and decimal exponent of d (finite, above 0) with the fewest significant
// digits that read back to d: "%.*e" rounds correctly, so the first precision whose text
// reads back is the shortest, and of that length the nearest to d.
void shortestDigits(double d, std::string& digits, int& exponent) {
    std::string text;
    for (int precision = 0; precision < 17; ++precision) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, d);
        // D[.DDD]e±XX, with a point whatever the locale's decimal mark.
        text = buffer;
        for (char& c : text)
            if (!isDigit(c) && c != 'e' && c != '+' && c != '-') c = '.';
        if (parseReal(text).value_or(0.0) == d) break;
    }
    size_t e = text.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    exponent = std::atoi(text.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// The C library's reader, in the "C" locale whatever the program's locale is.
double readDecimal(const std::string& text) {
#if defined(__GLIBC__)
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, c);
#else
    return std::strtod(text.c_str(), nullptr);
#endif
}

} // namespace

std::string shortestReal(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    std::string sign = std::signbit(d) ? "-" : "";
    if (d == 0) return sign + "0";
    std::string digits;
    int exponent = 0;
    shortestDigits(std::fabs(d), digits, exponent);
    int n = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    scientific += exponent < 0 ? "e-" : "e+";
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < 2) power = "0" + power;
    scientific += power;

    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
        // A whole number is written with its exact digits, not the shortest ones padded
        // with zeros: the same length either way.
        char buffer[320];
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(d));
        fixed = buffer;
    } else {
        fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    }
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::optional<double> parseReal(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t whole = 0, fraction = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++whole;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++fraction;
        }
    }
    if (whole + fraction == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t power = 0;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++power;
        }
        if (power == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return readDecimal(std::string(text));
}

} // namespace platform
