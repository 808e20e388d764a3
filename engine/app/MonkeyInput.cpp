/*
 * Turns a seeded number stream into random player input, one script line per call. next() picks a
 * kind of event by weight, then draws its points and times from the same generator, so each draw
 * moves one shared state and the order of draws is part of what a seed reproduces. touchTargets()
 * stands apart from the stream: it walks a node tree for the points that a caller hands to next()
 * to aim at.
 */
#include "engine/app/MonkeyInput.h"

#include <cstdio>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {

namespace {
std::string point(const Vec2& p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f,%.1f", p.x, p.y);
    return text;
}

std::string seconds(float s) {
    char text[24];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}
}  // namespace

MonkeyInput::MonkeyInput(uint64_t seed, Rect area, Mix mix) : state_(seed), area_(area), mix_(mix) {}

// splitmix64: tiny, fast, and the same sequence everywhere.
uint64_t MonkeyInput::nextBits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

unsigned MonkeyInput::below(unsigned n) { return unsigned(nextBits() % n); }

float MonkeyInput::between(float low, float high) {
    // The top 53 bits, scaled by 2^-53 (9007199254740992 is 2^53), fill a double's precision
    // exactly.
    const double unit = double(nextBits() >> 11) * (1.0 / 9007199254740992.0);
    return low + float(unit) * (high - low);
}

Vec2 MonkeyInput::pointIn(const std::vector<Vec2>& targets) {
    // With no targets the below(4) draw is skipped, so the stream runs on differently from here.
    if (!targets.empty() && below(4) != 0) return targets[below(unsigned(targets.size()))];
    return {between(area_.origin.x, area_.origin.x + area_.size.width),
            between(area_.origin.y, area_.origin.y + area_.size.height)};
}

std::string MonkeyInput::next(const std::vector<Vec2>& targets) {
    const unsigned total = mix_.tap + mix_.drag + mix_.back + mix_.tilt + mix_.wait;
    if (total == 0) return "wait 0.02";
    // With weights 50, 25, 5, 5, 15 a pick of 78 passes tap (28 left) and drag (3 left), and 3 is
    // under 5: a back.
    unsigned pick = below(total);
    if (pick < mix_.tap) return "tap " + point(pointIn(targets));
    pick -= mix_.tap;
    if (pick < mix_.drag) {
        const Vec2 from = pointIn(targets);
        const Vec2 to = pointIn({});
        return "drag " + point(from) + " " + point(to) + " " + seconds(between(0.05f, 0.6f));
    }
    pick -= mix_.drag;
    if (pick < mix_.back) return "back";
    pick -= mix_.back;
    if (pick < mix_.tilt) return "tilt " + seconds(between(-1.0f, 1.0f)) + " " + seconds(between(-1.0f, 1.0f));
    return "wait " + seconds(between(0.02f, 0.8f));
}

namespace {
// Widgets take their own touches; a menu presses those of its items that are enabled, while
// it is (the kit's buttons and the arcade's are menu items).
bool takesTouches(const Node* node) {
    if (auto* widget = dynamic_cast<const ui::Widget*>(node)) return widget->isTouchEnabled();
    auto* item = dynamic_cast<const MenuItem*>(node);
    auto* menu = item ? dynamic_cast<const Menu*>(node->getParent()) : nullptr;
    return menu && menu->isEnabled() && item->isEnabled();
}

void collectTargets(Node* node, std::vector<Vec2>& out) {
    // Returning here skips the children as well, since a hidden node hides its subtree.
    if (!node->isVisible()) return;
    if (takesTouches(node)) {
        const Size& size = node->getContentSize();
        out.push_back(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    for (Node* child : node->getChildren()) collectTargets(child, out);
}
}  // namespace

std::vector<Vec2> touchTargets(Node* root) {
    std::vector<Vec2> out;
    if (root) collectTargets(root, out);
    return out;
}

}  // namespace eng
