// Bytes of the asset libraries loaded and expected, with the derived percentage and
// megabyte figures (all cut toward zero to two decimals).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AssetManagerProgress {
public:
    AssetManagerProgress(uint32_t total = 0, uint32_t loaded = 0)
        : bytesTotal(total), bytesLoaded(loaded) {}

    // 100 / total × loaded; 0 while total is 0.
    double percentLoaded() const;
    // The percentage's text form followed by "%" ("37.5%", "100%").
    std::string percentLoadedAsString() const;
    double bytesLoadedInMb() const;
    double bytesTotalInMb() const;

    uint32_t bytesTotal;
    uint32_t bytesLoaded;
};

} // namespace engine
