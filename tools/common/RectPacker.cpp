/*
 * Places rectangles on one sheet without overlap, trying a range of widths and keeping the layout
 * with the smallest area. packRects() sorts the pieces and chooses the widths; packInto() fills a
 * fresh MaxRects bin for each width and stores the places under the original indexes. The bin
 * holds free rectangles that may overlap one another, so each placement is cut out of every one it
 * touches. Padding is added before packing and taken off the results.
 */
#include "common/RectPacker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace tools {

namespace {

class MaxRects {
public:
    MaxRects(int width, int height) { free_.push_back({0, 0, width, height}); }

    bool insert(int w, int h, PixelRect& out) {
        int bestShort = INT_MAX, bestLong = INT_MAX;
        for (const auto& f : free_) {
            if (w > f.w || h > f.h) continue;
            // The smallest leftover on the tighter side wins, then the smaller one on the other
            // side. A 10x10 piece prefers a 12x30 space (2 and 20 left) to a 15x15 one (5 and 5).
            int shortSide = std::min(f.w - w, f.h - h), longSide = std::max(f.w - w, f.h - h);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                bestShort = shortSide;
                bestLong = longSide;
                out = {f.x, f.y, w, h};
            }
        }
        if (bestShort == INT_MAX) return false;
        place(out);
        return true;
    }

private:
    static bool overlaps(const PixelRect& a, const PixelRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    static bool contains(const PixelRect& outer, const PixelRect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }

    void place(const PixelRect& used) {
        std::vector<PixelRect> next;
        for (const auto& f : free_) {
            if (!overlaps(f, used)) {
                next.push_back(f);
                continue;
            }
            // Each strip keeps the full height or width of the free rectangle, so strips overlap:
            // a 4x4 piece in the corner of a 10x10 space leaves 6x10 beside it and 10x6 below.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w)
                next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h)
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        free_.clear();
        // Drops rectangles that lie inside another. Of two equal ones the earlier stays; without
        // the index test both would vanish and their space would be lost.
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j)
                inside = i != j && contains(next[j], next[i]) &&
                         !(contains(next[i], next[j]) && j > i);
            if (!inside) free_.push_back(next[i]);
        }
    }

    std::vector<PixelRect> free_;
};

bool packInto(const std::vector<PixelRect>& sizes, const std::vector<size_t>& order, int padding,
              int width, int maxSide, PackResult& result) {
    // The bin grows by the padding too, because the outermost pieces need none: with padding 2, a
    // piece 100 wide takes 102 of 102 on a sheet of 100.
    MaxRects bin(width + padding, maxSide + padding);
    result.places.assign(sizes.size(), {});
    int height = 0;
    for (size_t index : order) {
        PixelRect place;
        if (!bin.insert(sizes[index].w + padding, sizes[index].h + padding, place)) return false;
        place.w -= padding;
        place.h -= padding;
        result.places[index] = place;
        height = std::max(height, place.y + place.h);
    }
    result.width = width;
    result.height = height;
    return true;
}

}  // namespace

PackResult packRects(const std::vector<PixelRect>& sizes, int padding, int maxSide) {
    if (sizes.empty()) return {1, 1, {}};
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Big pieces first: they leave the gaps that the small ones fill.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::max(sizes[a].w, sizes[a].h) > std::max(sizes[b].w, sizes[b].h);
    });
    long area = 0;
    int widest = 0;
    for (const auto& s : sizes) {
        area += long(s.w + padding) * (s.h + padding);
        widest = std::max(widest, s.w);
    }
    // Only width is checked here. A piece that is too tall fails at each width and ends in the
    // second error below.
    if (widest > maxSide) throw std::runtime_error("a frame is wider than the largest sheet");
    // Starts at 0.7 of the side of a square with the padded area, so an area of 10000 starts near
    // 70, but not below the widest piece.
    int start = std::max(widest, int(std::sqrt(double(area)) * 0.7));
    PackResult best;
    long bestArea = LONG_MAX;
    for (int width = start; width <= maxSide; width += std::max(4, start / 32)) {
        PackResult candidate;
        if (!packInto(sizes, order, padding, width, maxSide, candidate)) continue;
        long candidateArea = long(candidate.width) * candidate.height;
        // Wider sheets only get flatter from here on; stop once well past square.
        bool flat = candidate.height < width / 2;
        // A strict comparison, so the narrower sheet wins a tie.
        if (candidateArea < bestArea) {
            bestArea = candidateArea;
            best = std::move(candidate);
        }
        if (flat) break;
    }
    if (bestArea == LONG_MAX) throw std::runtime_error("the frames do not fit in one sheet");
    // Trims the empty strip on the right; the height was already measured from the pieces.
    int usedWidth = 0;
    for (const auto& p : best.places) usedWidth = std::max(usedWidth, p.x + p.w);
    best.width = usedWidth;
    return best;
}

}  // namespace tools
