// The derived figures of the libraries' loading progress.
#include "engine/managers/assetmanager/AssetManagerProgress.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Cut toward zero to two decimals; the small bias keeps 0.29 × 100 from becoming 28.99.
double cut2(double value) {
    return std::trunc(value * 100.0 + (value >= 0 ? 1e-7 : -1e-7)) / 100.0;
}
} // namespace

double AssetManagerProgress::percentLoaded() const {
    if (bytesTotal == 0) return 0;
    return cut2(100.0 / bytesTotal * bytesLoaded);
}

std::string AssetManagerProgress::percentLoadedAsString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", percentLoaded());
    std::string s = text;
    // "37.50" reads as "37.5" and "100.00" as "100".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s + "%";
}

double AssetManagerProgress::bytesLoadedInMb() const {
    return cut2(bytesLoaded / 1024.0 / 1024.0);
}
double AssetManagerProgress::bytesTotalInMb() const {
    return cut2(bytesTotal / 1024.0 / 1024.0);
}

} // namespace engine
