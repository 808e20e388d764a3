#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Renderer.h"

namespace eng {

// Colour with float channels 0..1, as particle files write them.
struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

enum class ParticlePositionType {
    FREE,      // particles stay where they were emitted in world space
    RELATIVE,  // particles follow the emitter's parent but not the emitter
    GROUPED,   // particles move with the emitter
};

// Everything that shapes an emitter's particles; a particle file fills it and every field
// stays settable at run time.
struct ParticleConfig {
    int totalParticles = 0;
    float duration = -1;  // seconds; -1 emits for ever
    float emissionRate = 0;
    bool radiusMode = false;

    float angle = 0, angleVar = 0;  // degrees, counter-clockwise from +x
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    Vec2 sourcePosition, posVar;
    float life = 0, lifeVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = 0, endSizeVar = 0;  // kStartSizeEqualToEndSize keeps the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    ParticleColor startColor, startColorVar, endColor, endColorVar;
    BlendMode blend = BlendMode::Alpha;
    std::string textureFileName;  // as written in the file (relative to its folder)

    static constexpr float kStartSizeEqualToEndSize = -1;
};

// Key lookups into a particle file's dictionary (empty when the key is absent).
struct ParticleKeys {
    std::function<std::optional<double>(const std::string& key)> number;
    std::function<std::optional<std::string>(const std::string& key)> text;
};

// Reads the keys of a particle file. Absent keys keep the defaults; the emission rate is
// maxParticles / particleLifespan unless "emissionRate" is given.
ParticleConfig readParticleConfig(const ParticleKeys& keys);

}  // namespace eng
