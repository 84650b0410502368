// Number formatting for texts shown to the child: sign, thousands grouping and a fixed
// count of decimals cut (not rounded). Stateless, class-wide only.
#pragma once

#include <string>

namespace engine {

class UtilNumber {
public:
    // numberFormat(1234567, 0) == "1.234.567"; numberFormat(1234.5) == "1.234,50";
    // numberFormat(0.999) == "0,99". An empty thousands separator groups nothing.
    static std::string numberFormat(double number, int decimals = 2,
                                    const std::string& decimalSeparator = ",",
                                    const std::string& thousandsSeparator = ".");
};

} // namespace engine
