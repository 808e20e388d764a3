#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/Texture2D.h"

namespace eng {

// An emitter of textured quads in gravity mode, updated every frame while running. Built
// from a particle file or by hand; every property can change while it runs.
class ParticleSystem : public Node {
public:
    // Missing or unreadable file: one log line naming it, null.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int total);

    bool init() override;
    bool init(const std::string& plistFile);
    bool init(int totalParticles);
    // textureFolder is put before the config's texture file name.
    bool initWithConfig(const ParticleConfig& config, const std::string& textureFolder);

    // --- emission ---------------------------------------------------------------------
    // Starts emitting afresh: clears live particles and the elapsed time.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Particles are drawn in emission order; the random stream is per emitter.
    void setRandomSeed(uint32_t seed) { rng_.seed(seed); }

    // --- properties ---------------------------------------------------------------------
    void setTotalParticles(int total);
    int getTotalParticles() const { return config_.totalParticles; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond < 0 ? 0 : perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    const Vec2& getGravity() const { return config_.gravity; }
    void setSourcePosition(const Vec2& p) { config_.sourcePosition = p; }
    const Vec2& getSourcePosition() const { return config_.sourcePosition; }
    void setPosVar(const Vec2& v) { config_.posVar = v; }
    const Vec2& getPosVar() const { return config_.posVar; }
    void setAngle(float degrees) { config_.angle = degrees; }
    float getAngle() const { return config_.angle; }
    void setAngleVar(float degrees) { config_.angleVar = degrees; }
    float getAngleVar() const { return config_.angleVar; }
    void setSpeed(float s) { config_.speed = s; }
    float getSpeed() const { return config_.speed; }
    void setSpeedVar(float s) { config_.speedVar = s; }
    float getSpeedVar() const { return config_.speedVar; }
    void setLife(float seconds) { config_.life = seconds; }
    float getLife() const { return config_.life; }
    void setLifeVar(float seconds) { config_.lifeVar = seconds; }
    float getLifeVar() const { return config_.lifeVar; }
    void setStartSize(float s) { config_.startSize = s; }
    float getStartSize() const { return config_.startSize; }
    void setStartSizeVar(float s) { config_.startSizeVar = s; }
    void setEndSize(float s) { config_.endSize = s; }
    float getEndSize() const { return config_.endSize; }
    void setEndSizeVar(float s) { config_.endSizeVar = s; }
    void setStartSpin(float degrees) { config_.startSpin = degrees; }
    void setStartSpinVar(float degrees) { config_.startSpinVar = degrees; }
    void setEndSpin(float degrees) { config_.endSpin = degrees; }
    void setEndSpinVar(float degrees) { config_.endSpinVar = degrees; }
    void setRadialAccel(float a) { config_.radialAccel = a; }
    void setRadialAccelVar(float a) { config_.radialAccelVar = a; }
    void setTangentialAccel(float a) { config_.tangentialAccel = a; }
    void setTangentialAccelVar(float a) { config_.tangentialAccelVar = a; }
    void setStartColor(const ParticleColor& c) { config_.startColor = c; }
    void setStartColorVar(const ParticleColor& c) { config_.startColorVar = c; }
    void setEndColor(const ParticleColor& c) { config_.endColor = c; }
    void setEndColorVar(const ParticleColor& c) { config_.endColorVar = c; }
    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    ParticlePositionType getPositionType() const { return positionType_; }
    void setBlendMode(BlendMode blend) { config_.blend = blend; }
    BlendMode getBlendMode() const { return config_.blend; }
    void setBlendAdditive(bool additive) { config_.blend = additive ? BlendMode::Additive : BlendMode::Alpha; }
    const ParticleConfig& getConfig() const { return config_; }

    // Null falls back to the built-in soft dot.
    void setTexture(Texture2D* texture);
    // A missing file logs one line and keeps the current texture.
    void setTexture(const std::string& fileName);
    Texture2D* getTexture() const { return texture_.get(); }

    // The built-in soft white dot used when a file names no texture.
    static Texture2D* defaultTexture();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~ParticleSystem() override;

protected:
    ParticleSystem() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);

private:
    struct Particle {
        Vec2 pos;     // offset from the emitter, in its space
        Vec2 origin;  // emitter position at emission: world (FREE) or parent space (RELATIVE)
        Vec2 dir;
        float radialAccel, tangentialAccel;
        ParticleColor color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };

    void emit(float dt);
    void addParticle();
    void advance(Particle& p, float dt) const;
    float random11() { return dist_(rng_); }
    ParticleColor randomColor(const ParticleColor& base, const ParticleColor& var);
    Vec2 emitterOrigin() const;
    // Turns a particle's stored position into the emitter's current space.
    AffineTransform originToLocal() const;
    void finishIfDone();

    ParticleConfig config_;
    ParticlePositionType positionType_ = ParticlePositionType::FREE;
    std::vector<Particle> particles_;
    RefPtr<Texture2D> texture_;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::mt19937 rng_;
    std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
