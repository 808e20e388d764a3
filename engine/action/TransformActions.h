#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Scales to a factor (uniform, or x and y apart).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return createRef<ScaleTo>(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy) { return createRef<ScaleTo>(duration, sx, sy); }

    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return createRef<ScaleBy>(duration, factor, factor); }
    static ScaleBy* create(float duration, float fx, float fy) { return createRef<ScaleBy>(duration, fx, fy); }

    bool init(float duration, float fx, float fy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    float factorX_ = 1, factorY_ = 1;
};

// Turns to an angle (degrees, clockwise) the short way round, ending exactly on it.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees) { return createRef<RotateTo>(duration, degrees); }

    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float end_ = 0;
    float start_ = 0;
};

// Turns by an angle (degrees, clockwise; more than 360 makes whole turns).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees) { return createRef<RotateBy>(duration, degrees); }

    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace eng
