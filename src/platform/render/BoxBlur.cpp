// The box blur: one horizontal and one vertical pass per quality step, each a running sum
// in fixed point (16 fractional bits), so the cost does not grow with the blur size.
#include "platform/render/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct Kernel {
    int half = 0;      // whole pixels on each side of the centre
    uint32_t mul = 0;  // weight of a whole pixel, 16-bit fixed point
    uint32_t edge = 0; // weight of each of the two partial pixels
    bool active() const { return mul != 0; }
};

Kernel kernelFor(double size) {
    Kernel k;
    if (!(size > 1)) return k;
    size = std::min(size, 2000.0);
    k.half = static_cast<int>(std::floor((size - 1) / 2));
    double frac = (size - (2 * k.half + 1)) / 2; // 0 <= frac < 1
    k.mul = static_cast<uint32_t>(std::lround(65536.0 / size));
    k.edge = static_cast<uint32_t>(std::lround(65536.0 * frac / size));
    return k;
}

// One horizontal pass over every row, for C interleaved byte channels.
template <int C>
void blurRows(uint8_t* pixels, int width, int height, int stride, const Kernel& k, uint8_t border) {
    int pad = k.half + 1;
    std::vector<uint8_t> line(size_t(width + 2 * pad) * C, border);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + size_t(y) * stride;
        std::memcpy(line.data() + size_t(pad) * C, row, size_t(width) * C);
        // `in` is indexed so that in[x] is the source pixel x (x may be -pad..width+pad-1).
        const uint8_t* in = line.data() + size_t(pad) * C;
        uint32_t sum[C];
        for (int c = 0; c < C; ++c) {
            sum[c] = 0;
            for (int i = -k.half; i <= k.half; ++i)
                sum[c] += in[i * C + c];
        }
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < C; ++c) {
                uint32_t e = in[(x - k.half - 1) * C + c] + in[(x + k.half + 1) * C + c];
                row[x * C + c] = static_cast<uint8_t>((sum[c] * k.mul + e * k.edge + 32768) >> 16);
            }
            if (x + 1 < width) {
                for (int c = 0; c < C; ++c)
                    sum[c] += in[(x + k.half + 1) * C + c] - in[(x - k.half) * C + c];
            }
        }
    }
}

// One vertical pass: running sums per column, walking down the rows (cache friendly).
template <int C>
void blurColumns(uint8_t* pixels, int width, int height, int stride, const Kernel& k,
                 uint8_t border) {
    size_t rowBytes = size_t(width) * C;
    std::vector<uint8_t> source(rowBytes * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(source.data() + rowBytes * y, pixels + size_t(y) * stride, rowBytes);
    std::vector<uint8_t> borderRow(rowBytes, border);
    auto row = [&](int y) -> const uint8_t* {
        return (y < 0 || y >= height) ? borderRow.data() : source.data() + rowBytes * y;
    };
    std::vector<uint32_t> sum(rowBytes, 0);
    for (int i = -k.half; i <= k.half; ++i) {
        const uint8_t* r = row(i);
        for (size_t j = 0; j < rowBytes; ++j)
            sum[j] += r[j];
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* above = row(y - k.half - 1);
        const uint8_t* below = row(y + k.half + 1);
        const uint8_t* leaving = row(y - k.half);
        uint8_t* out = pixels + size_t(y) * stride;
        for (size_t j = 0; j < rowBytes; ++j) {
            uint32_t e = above[j] + below[j];
            out[j] = static_cast<uint8_t>((sum[j] * k.mul + e * k.edge + 32768) >> 16);
            sum[j] += below[j] - leaving[j];
        }
    }
}

template <int C>
void boxBlur(uint8_t* pixels, int width, int height, int stride, double blurX, double blurY,
             int passes, uint8_t border) {
    if (width <= 0 || height <= 0) return;
    Kernel kx = kernelFor(blurX), ky = kernelFor(blurY);
    for (int p = 0; p < passes; ++p) {
        if (kx.active()) blurRows<C>(pixels, width, height, stride, kx, border);
        if (ky.active()) blurColumns<C>(pixels, width, height, stride, ky, border);
    }
}

} // namespace

void boxBlurArgb(uint8_t* pixels, int width, int height, int stride, double blurX, double blurY,
                 int passes) {
    boxBlur<4>(pixels, width, height, stride, blurX, blurY, passes, 0);
}

void boxBlurPlane(uint8_t* plane, int width, int height, int stride, double blurX, double blurY,
                  int passes, uint8_t border) {
    boxBlur<1>(plane, width, height, stride, blurX, blurY, passes, border);
}

} // namespace platform
