// A window resized to another frame shape (F11, maximise, a landscape window) once left the
// open screen laid out for the old one: the title's music and free-gems buttons, the
// selection's Home and gem counter, the treatment's Home and care checklist lay outside the
// frame. Every screen and dialog of the monkey's table is opened, the frame changes shape
// under it, and whatever took touches inside the old frame must lie inside the new one, with
// the same screens and dialogs open (a treatment mid-way stays mid-way).
#include <string>
#include <vector>

#include "MonkeyFixture.h"
#include "MonkeyScreens.h"
#include "SceneQueries.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace {


eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

bool inFrame(eng::Vec2 p) {
    const eng::Size v = eng::Director::getInstance()->getVisibleSize();
    return p.x >= 0 && p.x <= v.width && p.y >= 0 && p.y <= v.height;
}

// Widgets that take a touch now and whose centre is on the frame, with their names.
void collectTargets(eng::Node* node, std::vector<eng::RefPtr<eng::Node>>& out) {
    for (eng::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        auto* widget = dynamic_cast<eng::ui::Widget*>(child);
        if (widget && widget->isTouchEnabled() && widget->isEnabled() && inFrame(worldCentre(widget)))
            out.emplace_back(widget);
        collectTargets(child, out);
    }
}

class FrameResize : public MonkeyFixture, public ::testing::WithParamInterface<int> {
protected:
    const MonkeyScreen& screenUnderTest() const { return monkeyScreens()[GetParam()]; }

    // Every target of `before` that is still shown lies on the frame now.
    std::string strays(const std::vector<eng::RefPtr<eng::Node>>& before) const {
        std::string out;
        for (const auto& node : before) {
            if (!node->getParent() || !shownWithAncestors(node.get())) continue;
            const eng::Vec2 c = worldCentre(node.get());
            if (!inFrame(c))
                out += " " + node->getName() + " at " + std::to_string(int(c.x)) + "," + std::to_string(int(c.y));
        }
        return out;
    }

    void resizeKeepingEverything(int width, int height) {
        std::vector<eng::RefPtr<eng::Node>> targets;
        collectTargets(eng::Director::getInstance()->getRunningScene(), targets);
        ASSERT_FALSE(targets.empty());
        const std::string shown = describe();
        BaseLayer* const top = screen();
        ASSERT_TRUE(play("resize " + std::to_string(width) + "x" + std::to_string(height)));
        ASSERT_EQ(eng::Director::getInstance()->getVisibleSize(), eng::Size(640, float(height)));
        EXPECT_EQ(screen(), top) << "the screen was replaced";
        EXPECT_EQ(describe(), shown) << "what is open changed";
        EXPECT_EQ(strays(targets), "") << "off the " << width << "x" << height << " frame at once";
        // Entrances and slides under way end in the new frame too.
        settle(1.0f);
        EXPECT_EQ(strays(targets), "") << "off the " << width << "x" << height << " frame a second later";
    }
};

TEST_P(FrameResize, WhatTakesTouchesStaysOnTheFrameAndNothingCloses) {
    const MonkeyScreen& s = screenUnderTest();
    std::string why;
    ASSERT_TRUE(s.open(*this, why)) << s.name << ": " << why;
    settle(0.5f);
    SCOPED_TRACE(s.name);
    resizeKeepingEverything(640, 960);
    resizeKeepingEverything(640, 1136);
}

std::vector<int> allScreens() {
    std::vector<int> out;
    for (int i = 0; i < int(monkeyScreens().size()); ++i) out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, FrameResize, ::testing::ValuesIn(allScreens()),
                         [](const ::testing::TestParamInfo<int>& info) { return monkeyScreens()[info.param].name; });

}  // namespace
