#include "game/arcade/miniGameUtils.h"

#include <sys/time.h>

#include <cmath>
#include <cstdlib>

int miniGameUtils::getRandomInt(int a, int b) {
    // lrand48 gives 31 bits: dividing by 2^31 is uniform in [0, 1).
    double u = static_cast<double>(lrand48()) / 2147483648.0;
    // floor, not truncation: with a negative a, truncation would never give a and give 0 twice
    // as often; for a >= 0 both are the same.
    return static_cast<int>(std::floor(u * (static_cast<double>(b) - a + 1) + a));
}

bool miniGameUtils::getRandomBool(float p) { return p > static_cast<float>(getRandomInt(0, 10001)) / 100.0f; }

void miniGameUtils::initRandomSeed() {
    timeval now{};
    gettimeofday(&now, nullptr);
    srand48(static_cast<long>(now.tv_sec) * 1000 + now.tv_usec / 1000);
}
