/*
 * Declares an interval action that owns another one and bends its progress along a curve, plus
 * thin named factories over it. The templates fix the curve at compile time, yet what they create
 * is a plain ActionEase, so cloning, reversing and stepping have a single implementation.
 */
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/action/EaseFunctions.h"
#include "engine/base/Ref.h"

namespace eng {

// Plays an interval action along an ease curve instead of linearly.
class ActionEase : public ActionInterval {
public:
    static ActionEase* create(ActionInterval* action, EaseKind kind, float rate = 2.0f) {
        return createRef<ActionEase>(action, kind, rate);
    }

    bool init(ActionInterval* action, EaseKind kind, float rate);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override;
    ActionEase* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_; }
    // A step reads the inner action through update(), so that object is what gets fetched.
    void prefetchStep() const override { prefetchObject(inner_.get()); }
    EaseKind getKind() const { return kind_; }
    float getRate() const { return rate_; }

private:
    // Not null once init() has succeeded; the other methods use it without a check.
    RefPtr<ActionInterval> inner_;
    EaseKind kind_ = EaseKind::SineOut;
    float rate_ = 2.0f;
    // True from startWithTarget() until stop(). Outside that span update() does not reach the
    // inner action, which may have no target then.
    bool innerRunning_ = false;
};

// The named eases, so that call sites read EaseSineOut::create(action) and
// EaseIn::create(action, rate).
template <EaseKind K>
struct Ease {
    // Leaves the rate at its default, so EaseSineOut::create(a) equals ActionEase::create(a,
    // EaseKind::SineOut, 2.0f).
    static ActionEase* create(ActionInterval* action) { return ActionEase::create(action, K); }
};
// For curves whose rate the caller has to choose; there is no default here.
template <EaseKind K>
struct EaseWithRate {
    static ActionEase* create(ActionInterval* action, float rate) { return ActionEase::create(action, K, rate); }
};

using EaseExponentialIn = Ease<EaseKind::ExponentialIn>;
using EaseExponentialOut = Ease<EaseKind::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseKind::ExponentialInOut>;
using EaseSineIn = Ease<EaseKind::SineIn>;
using EaseSineOut = Ease<EaseKind::SineOut>;
using EaseSineInOut = Ease<EaseKind::SineInOut>;
using EaseBackIn = Ease<EaseKind::BackIn>;
using EaseBackOut = Ease<EaseKind::BackOut>;
using EaseBackInOut = Ease<EaseKind::BackInOut>;
using EaseElasticIn = Ease<EaseKind::ElasticIn>;
using EaseElasticOut = Ease<EaseKind::ElasticOut>;
using EaseBounceIn = Ease<EaseKind::BounceIn>;
using EaseBounceOut = Ease<EaseKind::BounceOut>;
using EaseIn = EaseWithRate<EaseKind::In>;
using EaseOut = EaseWithRate<EaseKind::Out>;
using EaseInOut = EaseWithRate<EaseKind::InOut>;

}  // namespace eng
