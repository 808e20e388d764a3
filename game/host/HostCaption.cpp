/*
 * Builds captions from system-font labels, faking the outline by stacking ink-coloured copies
 * under the fill.
 */
#include "game/host/HostCaption.h"

#include "engine/scene/Label.h"

namespace HostCaption {
namespace {
constexpr const char* kFont = "DejaVuSans-Bold.ttf";
}  // namespace

eng::Label* addText(eng::Node* parent, const std::string& text, float size, eng::Vec2 at, eng::Color4B colour,
                    float width) {
    eng::Label* label =
        eng::Label::createWithSystemFont(text, kFont, size, eng::Size(width, 0), eng::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setTextColor(colour);
    label->setPosition(at);
    parent->addChild(label, 2);
    return label;
}

eng::Label* addCaption(eng::Node* parent, const std::string& text, float size, eng::Vec2 at, eng::Color4B fill) {
    // Four copies shifted by 2 thicken the words on each side; the fifth, 2 right and 3 down,
    // makes the lower right edge heavier.
    static const eng::Vec2 kRim[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {2, -3}};
    for (eng::Vec2 d : kRim) addText(parent, text, size, at + d, kInk);
    // All six labels share one z order, so the fill has to be added last to end up over the rim.
    return addText(parent, text, size, at, fill);
}

}  // namespace HostCaption
