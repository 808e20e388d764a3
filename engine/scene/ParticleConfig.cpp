/*
 * Fills a ParticleConfig from the keyed values of a particle file. Tables pair file keys with
 * pointers to members, and readParticleConfig() walks them, so a missing key leaves the default of
 * that field. The particle limit, emitter mode, emission rate and blend mode need conversion or a
 * fallback and are handled after the tables, because the fallback rate depends on values read
 * before it.
 */
#include "engine/scene/ParticleConfig.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// GL blend factor numbers as particle files store them.
constexpr int kOne = 1;
constexpr int kSrcAlpha = 770;
// Far more than any effect needs; keeps a hostile file from reserving gigabytes.
constexpr double kMaxParticles = 100000;

using FloatField = float ParticleConfig::*;
// Keys must match the file's spelling, uneven as it is: radialAcceleration goes with
// radialAccelVariance.
const std::pair<const char*, FloatField> kFloatKeys[] = {
    {"duration", &ParticleConfig::duration},
    {"angle", &ParticleConfig::angle},
    {"angleVariance", &ParticleConfig::angleVar},
    {"speed", &ParticleConfig::speed},
    {"speedVariance", &ParticleConfig::speedVar},
    {"particleLifespan", &ParticleConfig::life},
    {"particleLifespanVariance", &ParticleConfig::lifeVar},
    {"startParticleSize", &ParticleConfig::startSize},
    {"startParticleSizeVariance", &ParticleConfig::startSizeVar},
    {"finishParticleSize", &ParticleConfig::endSize},
    {"finishParticleSizeVariance", &ParticleConfig::endSizeVar},
    {"rotationStart", &ParticleConfig::startSpin},
    {"rotationStartVariance", &ParticleConfig::startSpinVar},
    {"rotationEnd", &ParticleConfig::endSpin},
    {"rotationEndVariance", &ParticleConfig::endSpinVar},
    {"radialAcceleration", &ParticleConfig::radialAccel},
    {"radialAccelVariance", &ParticleConfig::radialAccelVar},
    {"tangentialAcceleration", &ParticleConfig::tangentialAccel},
    {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVar},
};

using VecField = Vec2 ParticleConfig::*;
const std::tuple<const char*, const char*, VecField> kVecKeys[] = {
    {"gravityx", "gravityy", &ParticleConfig::gravity},
    {"sourcePositionx", "sourcePositiony", &ParticleConfig::sourcePosition},
    {"sourcePositionVariancex", "sourcePositionVariancey", &ParticleConfig::posVar},
};

using ColorField = ParticleColor ParticleConfig::*;
// These are prefixes, not whole keys; readColor() appends the channel name, as in startColor +
// Red.
const std::pair<const char*, ColorField> kColorKeys[] = {
    {"startColor", &ParticleConfig::startColor},
    {"startColorVariance", &ParticleConfig::startColorVar},
    {"finishColor", &ParticleConfig::endColor},
    {"finishColorVariance", &ParticleConfig::endColorVar},
};

// NaN and infinities become 0, which also keeps them out of the integer conversions below.
float finite(double v) { return std::isfinite(v) ? float(v) : 0.0f; }

void readColor(const ParticleKeys& keys, const std::string& prefix, ParticleColor& c) {
    const std::pair<const char*, float ParticleColor::*> channels[] = {
        {"Red", &ParticleColor::r}, {"Green", &ParticleColor::g}, {"Blue", &ParticleColor::b}, {"Alpha", &ParticleColor::a}};
    for (auto& [name, field] : channels)
        if (auto v = keys.number(prefix + name)) c.*field = finite(*v);
}

}  // namespace

ParticleConfig readParticleConfig(const ParticleKeys& keys) {
    ParticleConfig c;
    for (auto& [key, field] : kFloatKeys)
        if (auto v = keys.number(key)) c.*field = finite(*v);
    for (auto& [kx, ky, field] : kVecKeys) {
        // The two halves are independent: a file giving only one of them keeps the default for the
        // other.
        if (auto v = keys.number(kx)) (c.*field).x = finite(*v);
        if (auto v = keys.number(ky)) (c.*field).y = finite(*v);
    }
    for (auto& [prefix, field] : kColorKeys) readColor(keys, prefix, c.*field);

    // Clamped before the conversion, so the int is in range: -5 gives 0, 12.7 gives 12 and 250000
    // gives 100000.
    if (auto v = keys.number("maxParticles")) c.totalParticles = int(std::clamp(finite(*v), 0.0f, float(kMaxParticles)));
    if (auto v = keys.number("emitterType")) c.radiusMode = int(finite(*v)) == 1;
    if (auto v = keys.number("emissionRate"))
        c.emissionRate = std::max(0.0f, finite(*v));
    else
        c.emissionRate = c.life > 0 ? float(c.totalParticles) / c.life : 0.0f;

    int src = int(finite(keys.number("blendFuncSource").value_or(kSrcAlpha)));
    int dst = int(finite(keys.number("blendFuncDestination").value_or(771)));
    // Only these two pairs count as additive; every other combination becomes Alpha, as does a
    // file with neither key, since the default destination is not kOne.
    c.blend = dst == kOne && (src == kSrcAlpha || src == kOne) ? BlendMode::Additive : BlendMode::Alpha;
    if (auto t = keys.text("textureFileName")) c.textureFileName = *t;
    return c;
}

}  // namespace eng
