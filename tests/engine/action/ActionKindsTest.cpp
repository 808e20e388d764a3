// Each action kind at its boundaries and halfway, then reverse, clone and stacking.
#include <cmath>
#include <functional>
#include <string>

#include "ActionTestSupport.h"
#include "engine/scene/Sprite.h"

namespace eng::test {
namespace {

using Kinds = ActionFixture;
using Read = std::function<float(Node*)>;
using Setup = std::function<void(Node*)>;

float posX(Node* n) { return n->getPositionX(); }
float posY(Node* n) { return n->getPositionY(); }
float scaleX(Node* n) { return n->getScaleX(); }
float scaleY(Node* n) { return n->getScaleY(); }
float rotation(Node* n) { return n->getRotation(); }
// Adding 720 first keeps the remainder in [0, 360) for angles down to -720: -10 reads as 350 and
// 370 as 10, so full turns do not matter.
float wrappedRotation(Node* n) { return std::fmod(n->getRotation() + 720.0f, 360.0f); }
// Opacities and colours are expected rounded to the nearest whole number: FadeOut at a quarter is
// 255 * 0.75 = 191.25, read as 191, and at half 127.5, read as 128.
float opacity(Node* n) { return n->getOpacity(); }
float red(Node* n) { return n->getColor().r; }
float blue(Node* n) { return n->getColor().b; }
float visible(Node* n) { return n->isVisible() ? 1.0f : 0.0f; }

// Every node starts at (10, 20), scale 2, rotation 0, opaque white, visible.
struct IntervalCase {
    std::string name;
    std::function<ActionInterval*()> make;
    Read read;
    float at[4];  // expected at t = 0, 0.25, 0.5, 1
    // Runs after the shared position and scale are set but before the action starts, so it decides
    // the value expected at t = 0. May be empty.
    Setup setup = nullptr;
};

// A "By" row adds to the starting value, except ScaleBy, which multiplies: from 2 by 3 it follows
// 2 * (1 + 2t), so 4 at half. A jump adds height * 4f(1 - f), f being the fraction of the current
// jump: JumpBy y at 0.25 is 20 + 2.5 + 37.5 = 60, and with two jumps t = 0.5 is a landing.
// RotateTo from 350 to 10 passes through 360. Blink still reads hidden at t = 1, because update()
// alone does not give the visibility back.
const IntervalCase kIntervalCases[] = {
    {"MoveTo x", [] { return MoveTo::create(1, {110, 220}); }, posX, {10, 35, 60, 110}},
    {"MoveTo y", [] { return MoveTo::create(1, {110, 220}); }, posY, {20, 70, 120, 220}},
    {"MoveBy x", [] { return MoveBy::create(1, {100, -20}); }, posX, {10, 35, 60, 110}},
    {"MoveBy y", [] { return MoveBy::create(1, {100, -20}); }, posY, {20, 15, 10, 0}},
    {"JumpBy x", [] { return JumpBy::create(1, {100, 0}, 50, 1); }, posX, {10, 35, 60, 110}},
    {"JumpBy y", [] { return JumpBy::create(1, {100, 10}, 50, 1); }, posY, {20, 60, 75, 30}},
    {"JumpTo y, 2 jumps", [] { return JumpTo::create(1, {110, 20}, 50, 2); }, posY, {20, 70, 20, 20}},
    {"JumpTo x", [] { return JumpTo::create(1, {110, 20}, 50, 2); }, posX, {10, 35, 60, 110}},
    {"ScaleTo", [] { return ScaleTo::create(1, 3); }, scaleX, {2, 2.25f, 2.5f, 3}},
    {"ScaleTo x/y", [] { return ScaleTo::create(1, 3, 4); }, scaleY, {2, 2.5f, 3, 4}},
    {"ScaleBy", [] { return ScaleBy::create(1, 3); }, scaleX, {2, 3, 4, 6}},
    {"ScaleBy x/y", [] { return ScaleBy::create(1, 1, 0.5f); }, scaleY, {2, 1.75f, 1.5f, 1}},
    {"RotateBy", [] { return RotateBy::create(1, 720); }, rotation, {0, 180, 360, 720}},
    {"RotateTo", [] { return RotateTo::create(1, 90); }, rotation, {0, 22.5f, 45, 90}},
    {"RotateTo the short way over 0", [] { return RotateTo::create(1, 10); }, wrappedRotation, {350, 355, 0, 10},
     [](Node* n) { n->setRotation(350); }},
    {"RotateTo the short way back", [] { return RotateTo::create(1, 350); }, wrappedRotation, {10, 5, 0, 350},
     [](Node* n) { n->setRotation(10); }},
    {"RotateTo ends on the angle asked", [] { return RotateTo::create(1, -90); }, rotation, {0, -22.5f, -45, -90},
     [](Node* n) { n->setRotation(0.0f - 360); }},
    {"FadeTo", [] { return FadeTo::create(1, 55); }, opacity, {255, 205, 155, 55}},
    {"FadeOut", [] { return FadeOut::create(1); }, opacity, {255, 191, 128, 0}},
    {"FadeIn", [] { return FadeIn::create(1); }, opacity, {0, 64, 128, 255}, [](Node* n) { n->setOpacity(0); }},
    {"TintTo red", [] { return TintTo::create(1, 0, 100, 200); }, red, {255, 191, 128, 0}},
    {"TintTo blue", [] { return TintTo::create(1, Color3B{0, 100, 200}); }, blue, {255, 241, 228, 200}},
    {"TintBy red", [] { return TintBy::create(1, -100, 0, 0); }, red, {255, 230, 205, 155}},
    {"TintBy clamps", [] { return TintBy::create(1, 0, 0, 400); }, blue, {100, 200, 255, 255},
     [](Node* n) { n->setColor({255, 255, 100}); }},
    {"DelayTime", [] { return DelayTime::create(1); }, posX, {10, 10, 10, 10}},
    {"Blink hides, then shows", [] { return Blink::create(1, 2); }, visible, {0, 1, 0, 0}},
};

TEST_F(Kinds, IntervalActionsAtTheirBoundariesAndBetween) {
    const float ts[4] = {0, 0.25f, 0.5f, 1};
    for (const auto& c : kIntervalCases) {
        Node* n = makeNode();
        n->setPosition(10, 20);
        n->setScale(2);
        if (c.setup) c.setup(n);
        ActionInterval* a = startOn(c.make(), n);
        for (int i = 0; i < 4; ++i) {
            a->update(ts[i]);
            // The tolerance absorbs float error in positions and angles but is far below one
            // colour step, so a colour rounded the wrong way fails.
            EXPECT_NEAR(c.read(n), c.at[i], 1e-3) << c.name << " at t=" << ts[i];
        }
    }
}

TEST_F(Kinds, ToActionsLandExactlyOnTheirTargetThroughUnevenSteps) {
    Node* n = makeNode();
    n->setPosition(0.1f, 0.7f);
    n->setRotation(33.3f);
    run(Spawn::create(MoveTo::create(0.7f, {0.3f, 123.456f}), RotateTo::create(0.3f, 271.1f), ScaleTo::create(0.5f, 0.3f),
                      JumpTo::create(0.9f, {0.3f, 123.456f}, 7, 3)),
        n);
    // These add up to 1.0537 s, past the longest action at 0.9 s. MoveTo and JumpTo both finish
    // inside the last step, which starts at 0.6537 s.
    for (float dt : {0.013f, 0.21f, 0.0007f, 0.33f, 0.1f, 0.4f}) manager().update(dt);
    // Compared exactly: start + (target - start) can miss the target by a rounding error, so the
    // final update has to deliver the target itself.
    EXPECT_EQ(n->getPosition(), Vec2(0.3f, 123.456f));
    EXPECT_EQ(n->getRotation(), 271.1f);
    EXPECT_EQ(n->getScaleX(), 0.3f);
}

struct InstantCase {
    std::string name;
    std::function<ActionInstant*()> make;
    // Called without a check, unlike the setup of IntervalCase, so it must not be empty: rows with
    // nothing to prepare pass a lambda that does nothing.
    Setup setup;
    Read read;
    float expected;
};

TEST_F(Kinds, InstantActionsApplyOnTheirOnlyStep) {
    const InstantCase cases[] = {
        {"Show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); }, visible, 1},
        {"Hide", [] { return Hide::create(); }, [](Node*) {}, visible, 0},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }, [](Node*) {}, visible, 0},
        {"Place", [] { return Place::create({7, 8}); }, [](Node*) {}, posY, 8},
        {"CallFuncN", [] { return CallFuncN::create([](Node* t) { t->setTag(42); }); }, [](Node*) {},
         [](Node* n) { return float(n->getTag()); }, 42},
    };
    for (const auto& c : cases) {
        Node* n = makeNode();
        c.setup(n);
        ActionInstant* a = startOn(c.make(), n);
        // An instant action uses no time, so the step hands back the whole 0.25 it was given.
        EXPECT_EQ(a->step(0.25f), 0.25f) << c.name;
        EXPECT_EQ(c.read(n), c.expected) << c.name;
        EXPECT_TRUE(a->isDone());
    }
}

TEST_F(Kinds, FlipActionsMirrorSpritesAndIgnoreOtherNodes) {
    Sprite* s = Sprite::create();
    kept_.emplace_back(s);
    startOn(FlipX::create(true), s)->step(0);
    startOn(FlipY::create(true), s)->step(0);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_TRUE(s->isFlippedY());
    startOn(FlipX::create(true)->reverse(), s)->step(0);
    EXPECT_FALSE(s->isFlippedX());
    // There is no value to expect here: the check is that a target which is not a Sprite gets
    // through the step without a crash.
    startOn(FlipX::create(true), makeNode())->step(0);
}

// Running an action and then its reverse brings the node back where it started; a clone run
// on another node ends like the original.
TEST_F(Kinds, ReverseUndoesAndCloneRepeats) {
    const std::vector<std::function<FiniteTimeAction*()>> makers = {
        [] { return MoveBy::create(0.5f, {30, -40}); },
        [] { return JumpBy::create(0.5f, {30, 0}, 20, 2); },
        [] { return ScaleBy::create(0.5f, 2, 4); },
        [] { return RotateBy::create(0.5f, 270); },
        [] { return TintBy::create(0.5f, -50, 20, -10); },
        [] { return Sequence::create(MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.3f, 45), ScaleBy::create(0.1f, 2)); },
        [] { return Spawn::create(MoveBy::create(0.5f, {10, 5}), RotateBy::create(0.2f, 45)); },
        [] { return Repeat::create(MoveBy::create(0.1f, {3, 1}), 4); },
        [] { return EaseSineIn::create(MoveBy::create(0.5f, {25, 0})); },
        [] { return EaseIn::create(ScaleBy::create(0.5f, 3), 2.5f); },
    };
    // The index printed on failure follows this order: 0-1 position, 2-3 scale, 4 rotation, 5-7
    // colour. The casts are needed because braces reject a narrowing conversion to float.
    auto stateOf = [](Node* n) {
        return std::vector<float>{n->getPositionX(), n->getPositionY(), n->getScaleX(), n->getScaleY(), n->getRotation(),
                                  float(n->getColor().r), float(n->getColor().g), float(n->getColor().b)};
    };
    auto expectNear = [](const std::vector<float>& a, const std::vector<float>& b, size_t i) {
        for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-3) << "action " << i << " value " << k;
    };
    for (size_t i = 0; i < makers.size(); ++i) {
        Node* n = makeNode();
        n->setPosition(5, 5);
        // Mid-grey leaves TintBy room both ways. From white, +20 would clamp at 255 and the
        // reverse would then end at 235, not at the start.
        n->setColor({128, 128, 128});
        auto start = stateOf(n);
        FiniteTimeAction* forward = makers[i]();
        ASSERT_NE(forward->reverse(), nullptr) << i;
        // The sequence gets a clone, so forward itself is still unused when it runs on node a
        // below.
        run(Sequence::create(forward->clone(), forward->reverse()), n);
        // 80 steps are 1.33 s; the longest trip there and back is the Sequence row, 2 * 0.6 = 1.2
        // s.
        steps(80, 1 / 60.0f);
        expectNear(stateOf(n), start, i);

        Node* a = makeNode();
        Node* b = makeNode();
        run(forward, a);
        run(forward->clone(), b);
        steps(40, 1 / 60.0f);
        expectNear(stateOf(a), stateOf(b), i);
    }
}

TEST_F(Kinds, MoveByStacksWithOtherMovesOnTheSameNode) {
    Node* n = makeNode();
    run(MoveBy::create(1, {100, 0}), n);
    run(JumpBy::create(1, {0, 50}, 30, 2), n);
    steps(30, 1 / 60.0f);
    // Moved from outside at half time. Both actions must add only their own change on each update:
    // one that wrote start + offset would wipe out this 1000 and the other action's movement. The
    // end is x = 100 and y = 50 + 1000.
    n->setPosition(n->getPosition() + Vec2{0, 1000});
    steps(40, 1 / 60.0f);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 1050, 1e-3);
}

TEST_F(Kinds, BlinkGivesBackTheVisibilityItFound) {
    for (bool startVisible : {true, false}) {
        Node* n = makeNode();
        n->setVisible(startVisible);
        Blink* blink = run(Blink::create(1, 3), n);
        int changes = 0;
        bool last = n->isVisible();
        for (int i = 0; i < 70; ++i) {
            manager().update(1 / 60.0f);
            if (n->isVisible() != last) ++changes;
            last = n->isVisible();
        }
        // Three hidden and three shown stretches alternate, which makes five switches; the first
        // or the last step can add another, depending on the starting visibility.
        EXPECT_GE(changes, 5) << startVisible;
        EXPECT_EQ(n->isVisible(), startVisible);

        // Stopped while hidden half-way through.
        n->setVisible(true);
        // Ten steps are 1/6 s, well inside the hidden first half of a single one-second blink, so
        // only the removal can make the node visible again.
        blink = run(Blink::create(1, 1), n);
        steps(10, 1 / 60.0f);
        EXPECT_FALSE(n->isVisible());
        manager().removeAction(blink);
        EXPECT_TRUE(n->isVisible());
    }
}

}  // namespace
}  // namespace eng::test
