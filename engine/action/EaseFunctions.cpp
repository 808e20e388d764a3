/*
 * Maps linear progress to eased progress through a table of curves indexed by EaseKind.
 * easeValue() settles both ends itself and calls a curve only strictly between them, while
 * reverseEase() reads the partner kind from the same row. The curves share one signature, so those
 * without a rate ignore the second argument.
 */
#include "engine/action/EaseFunctions.h"

#include <cmath>
#include <iterator>

namespace eng {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

// At t = 0 the formula gives about 0.001 rather than 0, so it relies on easeValue() to fix the
// ends.
double expIn(double t, double) { return std::pow(2.0, 10 * (t - 1)); }
double expOut(double t, double) { return 1 - std::pow(2.0, -10 * t); }
double expInOut(double t, double) {
    return t < 0.5 ? 0.5 * std::pow(2.0, 20 * t - 10) : 1 - 0.5 * std::pow(2.0, 10 - 20 * t);
}
double sineIn(double t, double) { return 1 - std::cos(t * kPiD / 2); }
double sineOut(double t, double) { return std::sin(t * kPiD / 2); }
double sineInOut(double t, double) { return 0.5 * (1 - std::cos(t * kPiD)); }
// Negative until t is about 0.63, which makes the motion pull back first; t = 0.5 gives about
// -0.088.
double backIn(double t, double) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
double backOut(double t, double) {
    double u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}
double backInOut(double t, double) {
    return t < 0.5 ? 0.5 * backIn(2 * t, 0) : 0.5 + 0.5 * backOut(2 * t - 1, 0);
}
double powIn(double t, double rate) { return std::pow(t, rate); }
double powOut(double t, double rate) { return std::pow(t, 1 / rate); }
// The halves meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double powInOut(double t, double rate) {
    return t < 0.5 ? 0.5 * std::pow(2 * t, rate) : 1 - 0.5 * std::pow(2 - 2 * t, rate);
}
double elasticOut(double t, double) {
    return std::pow(2.0, -10 * t) * std::sin((t - kElasticPeriod / 4) * 2 * kPiD / kElasticPeriod) + 1;
}
double elasticIn(double t, double) { return 1 - elasticOut(1 - t, 0); }
// Four parabolas joined where they reach 1. Each later branch first shifts t to its own low point,
// then adds that point's height: 0.75, 0.9375 and 0.984375.
double bounceOut(double t, double) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5 / d, n * t * t + 0.75;
    if (t < 2.5 / d) return t -= 2.25 / d, n * t * t + 0.9375;
    return t -= 2.625 / d, n * t * t + 0.984375;
}
double bounceIn(double t, double) { return 1 - bounceOut(1 - t, 0); }

struct EaseEntry {
    double (*curve)(double t, double rate);
    EaseKind reverse;
};

// Rows must follow the order of EaseKind, whose value is the index; the assertion below checks
// their number, not their order.
constexpr EaseEntry kEases[] = {
    {expIn, EaseKind::ExponentialOut},  {expOut, EaseKind::ExponentialIn},
    {expInOut, EaseKind::ExponentialInOut}, {sineIn, EaseKind::SineOut},
    {sineOut, EaseKind::SineIn},        {sineInOut, EaseKind::SineInOut},
    {backIn, EaseKind::BackOut},        {backOut, EaseKind::BackIn},
    {backInOut, EaseKind::BackInOut},   {powIn, EaseKind::Out},
    {powOut, EaseKind::In},             {powInOut, EaseKind::InOut},
    {elasticIn, EaseKind::ElasticOut},  {elasticOut, EaseKind::ElasticIn},
    {bounceIn, EaseKind::BounceOut},    {bounceOut, EaseKind::BounceIn},
};
static_assert(std::size(kEases) == static_cast<size_t>(EaseKind::Count), "one row per ease kind");

const EaseEntry& entry(EaseKind kind) { return kEases[static_cast<size_t>(kind)]; }

}  // namespace

float easeValue(EaseKind kind, float t, float rate) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(entry(kind).curve(t, rate));
}

EaseKind reverseEase(EaseKind kind) { return entry(kind).reverse; }

}  // namespace eng
