#pragma once

#include <string>

#include "engine/base/Types.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

// Words the desktop host draws over the game in the look of the captions drawn into the
// art: white (or another fill) with a dark rim.
namespace HostCaption {

constexpr eng::Color4B kInk{43, 34, 64, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};

// A plain label in one colour, centred at `at`; `width` > 0 wraps the words.
eng::Label* addText(eng::Node* parent, const std::string& text, float size, eng::Vec2 at, eng::Color4B colour,
                    float width = 0);
// Rimmed words; returns the fill label (the one on top).
eng::Label* addCaption(eng::Node* parent, const std::string& text, float size, eng::Vec2 at,
                       eng::Color4B fill = kWhite);

}  // namespace HostCaption
