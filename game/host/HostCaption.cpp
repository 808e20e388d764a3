#include "game/host/HostCaption.h"

#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/LabelLayout.h"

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
    const bool thin = eng::containsCjk(eng::decodeUtf8(text));
    // A fill drawn twice, a pixel apart, reads as bold; the rim widens with it.
    static const std::vector<eng::Vec2> kBoldFill{{0, 0}, {1, 0}}, kFill{eng::Vec2{0, 0}};
    static const std::vector<eng::Vec2> kBoldRim{{-2, 0}, {3, 0},  {0, -2}, {1, -2}, {0, 2}, {1, 2},
                                                 {-2, -2}, {3, -2}, {-2, 2}, {3, 2}, {2, -3}};
    static const std::vector<eng::Vec2> kRim{{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {2, -3}};
    const std::vector<eng::Vec2>& strokes = thin ? kBoldFill : kFill;
    const std::vector<eng::Vec2>& rim = thin ? kBoldRim : kRim;
    for (eng::Vec2 d : rim) addText(parent, text, size, at + d, kInk);
    eng::Label* top = nullptr;
    for (eng::Vec2 d : strokes) top = addText(parent, text, size, at + d, fill);
    return top;
}

}  // namespace HostCaption
