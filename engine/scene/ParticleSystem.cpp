/*
 * Emits, moves and draws textured particles as a scene node. The init overloads end in
 * initWithConfig, which copies the config, so later setters change this emitter alone. Between
 * onEnter and onExit, update emits by accumulated time, then ages and moves the live particles and
 * drops the dead; draw turns the rest into one batch of quads. Each particle keeps an offset plus
 * the emitter's origin at birth, and emitterOrigin and originToLocal must agree on the space of
 * that origin.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ParticleFile.h"
#include "engine/scene/Renderer.h"

namespace eng {
namespace {

// Emitters made in a row get different but repeatable streams, so headless pictures repeat.
uint32_t g_nextSeed = 1;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The clamp matters because rounding in the per-frame colour steps can carry a channel slightly
// past 0 or 1. Half intensity at scale 255 is 127.5, which rounds to 128.
uint8_t toByte(float unit, uint8_t scale) { return uint8_t(std::lround(clamp01(unit) * float(scale))); }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createRef<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int total) { return createRef<ParticleSystem>(total); }

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() { return init(0); }

bool ParticleSystem::init(const std::string& plistFile) {
    ParticleFile file;
    if (!file.load(plistFile)) return false;
    if (file.config().radiusMode) log("particle file(%s): radius mode is not supported, using gravity mode", plistFile.c_str());
    return initWithConfig(file.config(), file.folder());
}

bool ParticleSystem::init(int total) {
    ParticleConfig config;
    config.totalParticles = std::max(0, total);
    return initWithConfig(config, "");
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& textureFolder) {
    if (!Node::init()) return false;
    config_ = config;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The file's source position becomes the node's position and is then zeroed in the copy; left
    // in place, addParticle would add it a second time.
    setPosition(config.sourcePosition);
    config_.sourcePosition = Vec2::ZERO;
    particles_.reserve(size_t(config_.totalParticles));
    rng_.seed(g_nextSeed++);
    const std::string& name = config.textureFileName;
    texture_ = name.empty() ? nullptr : ParticleFile::loadTexture(ParticleFile::texturePath(textureFolder, name));
    if (!texture_) texture_ = defaultTexture();
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) { texture_ = texture ? texture : defaultTexture(); }

void ParticleSystem::setTexture(const std::string& fileName) {
    if (Texture2D* t = ParticleFile::loadTexture(fileName)) texture_ = t;
}

Texture2D* ParticleSystem::defaultTexture() { return ParticleFile::defaultTexture(); }

void ParticleSystem::setTotalParticles(int total) {
    config_.totalParticles = std::max(0, total);
    // Cuts from the end of the vector, so the newest particles go first.
    if (particles_.size() > size_t(config_.totalParticles)) particles_.resize(size_t(config_.totalParticles));
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Drops the saved fraction of an interval, so that no stale time carries over into later
    // emission.
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    // Emission comes before ageing, so a new particle already loses dt in this pass, and one born
    // with zero life is gone before it is drawn.
    if (active_) emit(dt);
    // Survivors keep their order, so that drawing order stays emission order.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        advance(p, dt);
        // Closes the gaps left by the dead in one pass: if index 1 of three particles dies, index
        // 2 is copied into slot 1 and the vector shrinks to two.
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    // Must stay last, since it may take this node out of its parent.
    finishIfDone();
}

// Time is saved in emitCounter_ and spent one interval per particle. At 10 particles a second and
// dt 0.25 the interval is 0.1, so two are added and about 0.05 is carried to the next frame.
void ParticleSystem::emit(float dt) {
    if (config_.emissionRate > 0) {
        float interval = 1.0f / config_.emissionRate;
        // A full emitter does not save up time, or it would burst when particles die.
        if (particles_.size() < size_t(config_.totalParticles)) emitCounter_ += dt;
        while (particles_.size() < size_t(config_.totalParticles) && emitCounter_ >= interval) {
            addParticle();
            emitCounter_ -= interval;
        }
    }
    elapsed_ += dt;
    // A negative duration never ends emission, while 0 ends it after one update, once that
    // update's particles are out.
    if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
}

ParticleColor ParticleSystem::randomColor(const ParticleColor& base, const ParticleColor& var) {
    return {clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
            clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
}

// Draws the random values of one particle and turns its start and end values into rates per
// second. The order and number of random11 calls decide what a given seed produces, so changing
// them changes repeatable pictures.
void ParticleSystem::addParticle() {
    const ParticleConfig& c = config_;
    Particle p{};
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    p.pos = Vec2(c.sourcePosition.x + c.posVar.x * random11(), c.sourcePosition.y + c.posVar.y * random11());
    p.origin = emitterOrigin();

    // The floor keeps the divisions below finite when the life is zero.
    float life = std::max(p.timeToLive, 1e-6f);
    p.color = randomColor(c.startColor, c.startColorVar);
    ParticleColor end = randomColor(c.endColor, c.endColorVar);
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    // An exact compare is fine, as -1 has an exact float form. This branch ignores endSizeVar and
    // makes no random draw.
    float endSize = c.endSize == ParticleConfig::kStartSizeEqualToEndSize
                        ? p.size
                        : std::max(0.0f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (endSize - p.size) / life;

    p.rotation = c.startSpin + c.startSpinVar * random11();
    // A spin from 0 to 90 degrees over a life of 2 seconds gives 45 degrees per second.
    p.deltaRotation = (c.endSpin + c.endSpinVar * random11() - p.rotation) / life;

    float angle = degreesToRadians(c.angle + c.angleVar * random11());
    float speed = c.speed + c.speedVar * random11();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    particles_.push_back(p);
}

// pos is an offset from the emitter, so its direction is the radial one, and turning that a
// quarter counter-clockwise gives the tangential one. Velocity is updated before position, so this
// frame's acceleration already affects this frame's move.
void ParticleSystem::advance(Particle& p, float dt) const {
    Vec2 radial = p.pos.getNormalized();
    Vec2 tangential(-radial.y, radial.x);
    Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
    p.dir += accel * dt;
    p.pos += p.dir * dt;
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// The node's own origin, expressed in the space the position type calls for. GROUPED stores zero,
// because those particles have no anchor outside the emitter.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
        case ParticlePositionType::FREE: return getNodeToWorldTransform().apply(Vec2::ZERO);
        case ParticlePositionType::RELATIVE: return getNodeToParentTransform().apply(Vec2::ZERO);
        case ParticlePositionType::GROUPED: break;
    }
    return Vec2::ZERO;
}

// Undoes the mapping of emitterOrigin with the node's present transform. If an unrotated, unscaled
// emitter moves 10 to the right after emission, the old origin maps to -10 locally and the
// particle stays put.
AffineTransform ParticleSystem::originToLocal() const {
    switch (positionType_) {
        case ParticlePositionType::FREE: return getWorldToNodeTransform();
        case ParticlePositionType::RELATIVE: return getParentToNodeTransform();
        case ParticlePositionType::GROUPED: break;
    }
    return AffineTransform::IDENTITY;
}

void ParticleSystem::finishIfDone() {
    // Waits for emission to stop and the last particle to die. A node without a parent has nothing
    // to be removed from.
    if (active_ || !particles_.empty() || !autoRemove_ || !getParent()) return;
    // Lives to the end of the frame: the scheduler is still inside this node's update.
    retain();
    // Pairs with the retain above, handing that reference to the autorelease pool instead of
    // dropping it at once.
    autorelease();
    removeFromParentAndCleanup(true);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty() || !texture_) return;
    AffineTransform toLocal = originToLocal();
    uint8_t opacity = getDisplayedOpacity();
    Color3B tint = getDisplayedColor();
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        // Only the origin goes through toLocal; pos is already an offset in the emitter's space.
        Vec2 centre = p.pos + toLocal.apply(p.origin);
        float half = p.size * 0.5f;
        // Particle spin turns clockwise, as node rotation does.
        float r = -degreesToRadians(p.rotation);
        // ax and ay are half the quad's edges: ax points along its turned width, and ay is ax
        // rotated a quarter turn.
        Vec2 ax = Vec2(std::cos(r), std::sin(r)) * half;
        Vec2 ay = Vec2(-ax.y, ax.x);
        Color4B color(toByte(p.color.r, tint.r), toByte(p.color.g, tint.g), toByte(p.color.b, tint.b),
                      toByte(p.color.a, opacity));
        // Bottom left, bottom right, top left, top right. The v values run from 1 at the bottom to
        // 0 at the top, since v counts downwards in the picture.
        const Vec2 corners[4] = {centre - ax - ay, centre + ax - ay, centre - ax + ay, centre + ax + ay};
        static constexpr float kU[4] = {0, 1, 0, 1}, kV[4] = {1, 1, 0, 0};
        int base = int(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 d = transform.apply(corners[k]);
            vertices_.push_back({d.x, d.y, color, kU[k], kV[k]});
        }
        // Two triangles share the edge between corners 1 and 2. base shifts them to this
        // particle's vertices: the third particle has base 8 and adds 8, 9, 10, 10, 9, 11.
        for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
    }
    renderer.drawTriangles(texture_.get(), vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()), config_.blend);
}

}  // namespace eng
