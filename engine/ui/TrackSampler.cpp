/*
 * Samples a keyframe track at a whole frame by binary search, so the keys must be sorted by frame.
 */
#include "engine/ui/TrackSampler.h"

#include <algorithm>

namespace eng::ui {

namespace {

// Index of the last key at or before `frame`, or -1 when the frame lies before every key.
int keyAtOrBefore(const TrackDesc& track, int frame) {
    auto it = std::upper_bound(track.keys.begin(), track.keys.end(), frame,
                               [](int f, const Keyframe& k) { return f < k.frame; });
    return int(it - track.keys.begin()) - 1;
}

}  // namespace

TrackSample sampleTrack(const TrackDesc& track, int frame) {
    TrackSample s;
    if (track.keys.empty()) return s;
    int i = keyAtOrBefore(track, frame);
    const Keyframe& a = track.keys[size_t(std::max(i, 0))];
    s.v = a.v;
    // Points into the track, so the sample must not outlive it.
    s.text = &a.text;
    if (i < 0 || size_t(i) + 1 >= track.keys.size() || !trackIsLinear(track.property)) return s;
    const Keyframe& b = track.keys[size_t(i) + 1];
    // Keys at 10 and 20 with values 0 and 5 give t = 0.4 and value 2 at frame 14. The divisor is
    // positive, since b lies after the frame and a at or before it.
    float t = float(frame - a.frame) / float(b.frame - a.frame);
    for (size_t c = 0; c < 3; ++c) s.v[c] = a.v[c] + (b.v[c] - a.v[c]) * t;
    return s;
}

bool trackChangesAt(const TrackDesc& track, int frame) {
    int i = keyAtOrBefore(track, frame);
    if (i >= 0 && track.keys[size_t(i)].frame == frame) return true;
    if (i < 0 || size_t(i) + 1 >= track.keys.size()) return false;
    if (!trackIsLinear(track.property)) return false;
    // Between equal keys the blend is flat, so there is nothing to apply.
    return track.keys[size_t(i)].v != track.keys[size_t(i) + 1].v;
}

}  // namespace eng::ui
