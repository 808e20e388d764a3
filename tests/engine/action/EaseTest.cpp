// Ease curves at their boundaries and known points, and eased actions of every shape.
#include <cmath>

#include "ActionTestSupport.h"

namespace eng::test {
namespace {

using Eases = ActionFixture;

constexpr EaseKind kAllKinds[] = {
    EaseKind::ExponentialIn, EaseKind::ExponentialOut, EaseKind::ExponentialInOut, EaseKind::SineIn,
    EaseKind::SineOut,       EaseKind::SineInOut,      EaseKind::BackIn,           EaseKind::BackOut,
    EaseKind::BackInOut,     EaseKind::In,             EaseKind::Out,              EaseKind::InOut,
    EaseKind::ElasticIn,     EaseKind::ElasticOut,     EaseKind::BounceIn,         EaseKind::BounceOut,
};
// A kind added to the enum stops the build here until the table lists it too, so the loops below
// cannot quietly leave it out.
static_assert(std::size(kAllKinds) == static_cast<size_t>(EaseKind::Count));

TEST(EaseCurves, StartAtExactlyZeroAndEndAtExactlyOne) {
    for (EaseKind k : kAllKinds) {
        for (float rate : {0.5f, 2.0f, 3.0f}) {
            int i = static_cast<int>(k);
            // The ends are compared without tolerance, because a curve that stopped at 0.9999
            // would leave an eased node short of its target.
            EXPECT_EQ(easeValue(k, 0, rate), 0.0f) << i;
            EXPECT_EQ(easeValue(k, 1, rate), 1.0f) << i;
            for (float t = 0.01f; t < 1; t += 0.01f) EXPECT_TRUE(std::isfinite(easeValue(k, t, rate))) << i;
        }
    }
}

TEST(EaseCurves, KnownPointsInBetween) {
    // Rate is 0 for the kinds whose expected value does not depend on it. The power kinds follow
    // from t and rate: In with rate 2 gives 0.5^2 = 0.25, Out takes the root, 0.25^(1/2) = 0.5,
    // and InOut joins two halves, 0.5 * (2 * 0.25)^2 = 0.125. BounceIn and BounceOut at 0.5 add up
    // to 1, as mirrored curves must.
    const struct { EaseKind kind; float rate, t, expected; } points[] = {
        {EaseKind::ExponentialIn, 0, 0.5f, 0.03125f},  {EaseKind::ExponentialOut, 0, 0.5f, 0.96875f},
        {EaseKind::ExponentialInOut, 0, 0.5f, 0.5f},   {EaseKind::SineIn, 0, 0.5f, 0.29289f},
        {EaseKind::SineOut, 0, 0.5f, 0.70711f},        {EaseKind::SineInOut, 0, 0.25f, 0.14645f},
        {EaseKind::BackIn, 0, 0.5f, -0.08770f},        {EaseKind::BackOut, 0, 0.5f, 1.08770f},
        {EaseKind::BackInOut, 0, 0.5f, 0.5f},          {EaseKind::In, 2, 0.5f, 0.25f},
        {EaseKind::In, 3, 0.5f, 0.125f},               {EaseKind::Out, 2, 0.25f, 0.5f},
        {EaseKind::InOut, 2, 0.25f, 0.125f},           {EaseKind::InOut, 2, 0.75f, 0.875f},
        {EaseKind::BounceOut, 0, 0.5f, 0.765625f},     {EaseKind::BounceIn, 0, 0.5f, 0.234375f},
        {EaseKind::ElasticOut, 0, 0.15f, 1.35355f},
    };
    for (const auto& p : points)
        EXPECT_NEAR(easeValue(p.kind, p.t, p.rate), p.expected, 1e-4) << static_cast<int>(p.kind) << " t=" << p.t;
}

TEST(EaseCurves, ReversedKindsMirrorTheCurve) {
    for (EaseKind k : kAllKinds) {
        // Out with rate 2 at t = 0.5 is 0.5^(1/2) = 0.707, while the mirror of In there is 1 -
        // 0.25 = 0.75, so these two cannot meet the mirror rule.
        if (k == EaseKind::In || k == EaseKind::Out) continue;  // power curves swap rate, not mirror
        for (float t = 0.05f; t < 1; t += 0.05f)
            EXPECT_NEAR(easeValue(reverseEase(k), t, 2), 1 - easeValue(k, 1 - t, 2), 1e-5) << static_cast<int>(k);
    }
}

TEST_F(Eases, EasedMoveFollowsTheCurveAndLandsOnTheTarget) {
    for (EaseKind k : kAllKinds) {
        Node* n = makeNode();
        run(ActionEase::create(MoveTo::create(1, {100, 0}), k, 2), n);
        float overshoot = 0;
        // The first update already moves the node: after step 1 the curve is read at 1/60, not at
        // 0.
        for (int step = 1; step <= 60; ++step) {
            manager().update(1 / 60.0f);
            float expected = 100 * easeValue(k, std::min(1.0f, step / 60.0f), 2);
            ASSERT_NEAR(n->getPositionX(), expected, 1e-2) << static_cast<int>(k) << " step " << step;
            overshoot = std::max(overshoot, n->getPositionX());
        }
        // Sixty float steps of 1/60 need not add up to exactly 1, yet the final position must be
        // exact.
        EXPECT_EQ(n->getPositionX(), 100.0f) << static_cast<int>(k);
        // BackOut stands at 1.0877 at half time, so x is near 108.8 at step 30 before it settles
        // back to 100.
        if (k == EaseKind::BackOut) {
            EXPECT_GT(overshoot, 105);
        }
    }
}

// Eased composites: their children see eased time, each callback runs once, and the end
// finishes everything.
TEST_F(Eases, EasedSequenceRunsItsCallbackWhenEasedTimeCrossesIt) {
    Node* n = makeNode();
    int calls = 0, step = 0, firedAt = -1;
    // The lambda reads step by reference when it fires, so step has to be declared outside the
    // loop.
    auto* mark = CallFunc::create([&] {
        ++calls;
        firedAt = step;
    });
    // The callback sits at 0.5 s of a 1 s sequence, so it is due when eased time reaches 0.5. At
    // step 53 the curve is still only about 0.445.
    run(EaseExponentialIn::create(Sequence::create(MoveBy::create(0.5f, {50, 0}), mark, MoveBy::create(0.5f, {50, 0}))), n);
    // Ten steps more than the duration would show a callback that fires again after the end.
    for (step = 1; step <= 70; ++step) manager().update(1 / 60.0f);
    EXPECT_EQ(calls, 1);
    // 2^(10(t - 1)) reaches 1/2 at t = 0.9, which is step 54.
    EXPECT_EQ(firedAt, 54);
    EXPECT_EQ(n->getPositionX(), 100.0f);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(n), 0u);
}

TEST_F(Eases, EasedSpawnWithRateFinishesEveryChild) {
    Node* n = makeNode();
    n->setOpacity(0);
    n->setScale(1.5f);
    auto* together = Spawn::create(JumpTo::create(0.5f, {40, 0}, 30, 1), ScaleTo::create(0.5f, 1), FadeIn::create(0.5f));
    run(EaseOut::create(together, 2), n);
    steps(15, 1 / 60.0f);
    EXPECT_GE(n->getOpacity(), 127);  // eased out: half-way after a quarter of the time
    steps(15, 1 / 60.0f);
    // The jump's height of 30 must be gone again at the end, leaving y at exactly 0.
    EXPECT_EQ(n->getPosition(), Vec2(40, 0));
    EXPECT_EQ(n->getScaleX(), 1.0f);
    EXPECT_EQ(n->getOpacity(), 255);
}

}  // namespace
}  // namespace eng::test
