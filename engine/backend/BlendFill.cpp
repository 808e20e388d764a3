#include "engine/backend/BlendFill.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

// SDL's rounding: the colour is premultiplied once, the target scaled by 255 - alpha, each a
// floor of x / 255. (x + 1 + (x >> 8)) >> 8 is that floor for every x up to 255 * 255.
inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// 0x00RRGGBB; the top byte is written as 0, as SDL does. add[] is blue, green, red.
inline uint32_t blendPixel(uint32_t d, unsigned inva, const unsigned add[3]) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= (div255(inva * ((d >> (8 * c)) & 0xff)) + add[c]) << (8 * c);
    return out;
}

}  // namespace

void blendFillRGB888(uint32_t* pixels, int pitch, int width, int height, Color4B c) {
    const unsigned inva = 255u - c.a;
    const unsigned add[3] = {div255(unsigned(c.b) * c.a), div255(unsigned(c.g) * c.a), div255(unsigned(c.r) * c.a)};
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time in 16-bit lanes (bytes B, G, R, X in memory); X gets 0 and 0.
        const auto m = short(inva);
        const __m128i scale = _mm_setr_epi16(m, m, m, 0, m, m, m, 0);
        const auto b = short(add[0]), g = short(add[1]), r = short(add[2]);
        const __m128i offset = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
        const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
        auto blend8 = [&](__m128i d) {
            const __m128i x = _mm_mullo_epi16(d, scale);
            const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
            return _mm_add_epi16(q, offset);
        };
        for (; x + 4 <= width; x += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(row + x * 4);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i lo = blend8(_mm_unpacklo_epi8(d, zero)), hi = blend8(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
#endif
        for (uint32_t* p = pixels + static_cast<ptrdiff_t>(y) * pitch; x < width; ++x) p[x] = blendPixel(p[x], inva, add);
    }
}

}  // namespace eng
