#pragma once

namespace eng {

enum class EaseKind {
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    In,       // t^rate
    Out,      // t^(1/rate)
    InOut,    // t^rate on each half
    ElasticIn,
    ElasticOut,
    BounceIn,
    BounceOut,
    Count
};

// Eased progress for t in [0, 1]; always 0 at t <= 0 and 1 at t >= 1 (back and elastic
// overshoot in between). rate is used by In, Out and InOut.
float easeValue(EaseKind kind, float t, float rate);
// The ease of the reversed action: the mirrored curve (In and Out swap, keeping the rate).
EaseKind reverseEase(EaseKind kind);

}  // namespace eng
