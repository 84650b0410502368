// Colour transforms on premultiplied images, through one look-up table per channel.
#include "platform/render/PixelOps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

void applyColorTransform(uint8_t* pixels, int width, int height, int stride,
                         const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    using Table = std::array<uint8_t, 256>;
    // Builds one channel's table. Adding 0.5 before the cast truncates rounds to nearest, and the
    // clamp keeps the cast within a byte: with multiplier 0.5 and offset 10, entry 101 is 61.0 and
    // is stored as 61.
    auto table = [](double mul, double off) {
        Table t;
        for (int v = 0; v < 256; ++v)
            t[v] = static_cast<uint8_t>(std::clamp(v * mul + off + 0.5, 0.0, 255.0));
        return t;
    };
    Table ta = table(ct.alphaMultiplier, ct.alphaOffset);
    Table tr = table(ct.redMultiplier, ct.redOffset);
    Table tg = table(ct.greenMultiplier, ct.greenOffset);
    Table tb = table(ct.blueMultiplier, ct.blueOffset);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * stride);
        // Pixel 0 and its result seed the pair, so a row that starts with transparent pixels finds
        // a valid lastOut before anything has been looked up.
        uint32_t last = 0, lastOut = premultiply(ct.apply(0));
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            // Runs of equal pixels are common (flat fills, empty space).
            if (p == last) {
                row[x] = lastOut;
                continue;
            }
            // The tables are indexed by straight channels: 0x80400000 has red 64 at alpha 128,
            // which unpremultiplies to 128.
            uint32_t u = unpremultiply(p);
            uint32_t t = (uint32_t(ta[u >> 24]) << 24) | (uint32_t(tr[(u >> 16) & 0xFF]) << 16) |
                         (uint32_t(tg[(u >> 8) & 0xFF]) << 8) | tb[u & 0xFF];
            last = p;
            lastOut = premultiply(t);
            row[x] = lastOut;
        }
    }
}

} // namespace platform
