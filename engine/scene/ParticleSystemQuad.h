#pragma once

#include "engine/scene/ParticleSystem.h"

namespace eng {

// The particle system drawn as one textured quad per particle (the only kind there is);
// kept as its own name for code that asks for quads explicitly.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile) { return createRef<ParticleSystemQuad>(plistFile); }
    static ParticleSystemQuad* createWithTotalParticles(int total) { return createRef<ParticleSystemQuad>(total); }

protected:
    ParticleSystemQuad() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);
};

}  // namespace eng
