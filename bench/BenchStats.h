#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Runs a and b in alternating blocks (A, B, A, B, ...) after warm-up frames of each, so that
// drift of the machine (clock, caches, other load) hits both alike. Each call returns the
// milliseconds of one frame that count.
template <class A, class B>
void alternate(int warmup, int rounds, int framesPerBlock, A&& a, B&& b, std::vector<double>& ta,
               std::vector<double>& tb) {
    for (int i = 0; i < warmup; ++i) a(), b();
    for (int r = 0; r < rounds; ++r) {
        for (int f = 0; f < framesPerBlock; ++f) ta.push_back(a());
        for (int f = 0; f < framesPerBlock; ++f) tb.push_back(b());
    }
}

}  // namespace bench
