#pragma once

#include <array>
#include <string>

#include "engine/ui/LayoutDesc.h"

namespace eng::ui {

// A track's value at a frame: linear tracks blend between the keys around the frame, the
// others hold the last key reached. Before the first key the first key's value holds, after
// the last key the last one's.
struct TrackSample {
    std::array<float, 3> v{0, 0, 0};
    const std::string* text = nullptr;
};

TrackSample sampleTrack(const TrackDesc& track, int frame);

// True when arriving at `frame` from the frame before changes what the track shows, or a key
// sits exactly there (keys re-assert their value even when the game moved the node meanwhile).
bool trackChangesAt(const TrackDesc& track, int frame);

}  // namespace eng::ui
