#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

// Changes the node's own opacity from where it is to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity) { return createRef<FadeTo>(duration, opacity); }

    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t end_ = 255;
    float start_ = 255;
};

// Fades to fully opaque from the current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration) { return createRef<FadeIn>(duration, uint8_t{255}); }
    FadeIn* clone() const override { return create(duration_); }
    FadeTo* reverse() const override;
};

// Fades to fully transparent from the current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration) { return createRef<FadeOut>(duration, uint8_t{0}); }
    FadeOut* clone() const override { return create(duration_); }
    FadeTo* reverse() const override { return FadeIn::create(duration_); }
};

// Changes the node's own colour from where it is to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color) { return createRef<TintTo>(duration, color); }
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return createRef<TintTo>(duration, Color3B{r, g, b});
    }

    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    Color3B end_;
    Color3B start_;
};

// Adds signed amounts to each colour channel (clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db) {
        return createRef<TintBy>(duration, dr, dg, db);
    }

    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int16_t delta_[3] = {0, 0, 0};
    Color3B start_;
};

}  // namespace eng
