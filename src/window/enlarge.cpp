// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/enlarge.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvane {
namespace {

// One row of playfield pixels, each `Zoom` times. Four pixels at a time where the
// processor has SSE2 (every x86-64 does); the rest one by one.
template <int Zoom>
void Widen(const QRgb* from, int count, QRgb* to) {
    // Shared by both loops, so the tail loop starts where the four-pixel loop stopped.
    int x = 0;
#if defined(__SSE2__)
    // Each pass reads four pixels and writes Zoom unaligned 16-byte stores, which is 4 × Zoom
    // output pixels.
    for (; x + 4 <= count; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        auto* out = reinterpret_cast<__m128i*>(to + Zoom * x);
        if constexpr (Zoom == 2) {
            // Pairs each pixel with itself: a a b b, then c c d d.
            _mm_storeu_si128(out, _mm_unpacklo_epi32(four, four));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(four, four));
        } else if constexpr (Zoom == 3) {
            // The three shuffles give a a a b, b b c c and c d d d, which is twelve pixels with
            // three of each.
            _mm_storeu_si128(out, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
            _mm_storeu_si128(out + 1, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
            _mm_storeu_si128(out + 2, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
        } else {
            static_assert(Zoom == 4);
            // Fills each store with one pixel repeated across all four lanes.
            _mm_storeu_si128(out, _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 0, 0, 0)));
            _mm_storeu_si128(out + 1, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 1, 1, 1)));
            _mm_storeu_si128(out + 2, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 2, 2)));
            _mm_storeu_si128(out + 3, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 3)));
        }
    }
#endif
    // Handles the last zero to three pixels, or every pixel where SSE2 is absent.
    for (; x < count; ++x) std::fill_n(to + Zoom * x, Zoom, from[x]);
}

// Zoom 1 is a plain copy; zooms above 4 fill pixel by pixel.
void Widen(const QRgb* from, int count, QRgb* to, int zoom) {
    switch (zoom) {
        case 1: return void(std::copy_n(from, count, to));
        case 2: return Widen<2>(from, count, to);
        case 3: return Widen<3>(from, count, to);
        case 4: return Widen<4>(from, count, to);
        default:
            for (int x = 0; x < count; ++x) to = std::fill_n(to, zoom, from[x]);
    }
}

}  // namespace

// Each row is widened once, then copied to the rows below it.
void Enlarge(const QImage& frame, const QRect& part, int zoom, QImage& to, QPoint at) {
    const QRect area = part & frame.rect();
    // The offset of the clipped area from `part` is scaled too; for example, a part starting at x
    // = -2 with zoom 3 lands 6 pixels right of `at`.
    const QRect landed(at + (area.topLeft() - part.topLeft()) * zoom, area.size() * zoom);
    const QRect fits = landed & QRect(QPoint(0, 0), to.size());
    if (fits.isEmpty()) return;
    uchar* const bits = to.bits();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * to.bytesPerLine()); };
    // A row cut at the sides is widened aside first; within the image, in place.
    const bool whole = fits.left() == landed.left() && fits.right() == landed.right();
    // Kept per thread across calls, so cut rows need no new allocation each frame.
    thread_local std::vector<QRgb> aside;
    if (!whole) aside.resize(static_cast<std::size_t>(landed.width()));
    for (int y = fits.top(); y <= fits.bottom();) {
        // The distance into the enlarged area picks the source row. For example, with zoom 3,
        // landed.top 10 and fits.top 11, down is 1, so the source row is area.top.
        const int down = y - landed.top();
        const auto* from = reinterpret_cast<const QRgb*>(frame.constScanLine(area.top() + down / zoom)) + area.left();
        // That example gives last = 12, so rows 11 and 12 share the source row, and the next pass
        // begins at row 13 with source row 1.
        const int last = std::min(fits.bottom(), y + zoom - 1 - down % zoom);
        QRgb* const first = row(y) + fits.left();
        if (whole) {
            Widen(from, area.width(), first, zoom);
        } else {
            Widen(from, area.width(), aside.data(), zoom);
            // Drops the widened pixels that fall left of the destination.
            std::copy_n(aside.data() + (fits.left() - landed.left()), fits.width(), first);
        }
        // Rows in the same zoom band repeat the row just widened.
        for (int below = y + 1; below <= last; ++below) std::copy_n(first, fits.width(), row(below) + fits.left());
        y = last + 1;
    }
}

}  // namespace quorvane
