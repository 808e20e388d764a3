// Particle files: load as a particle system would, then emit and move for a few frames.
#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleFile.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::setLogQuiet(true), true);
    (void)quiet;
    std::string path = fuzz::writeScratch("input.plist", data, size);
    eng::ParticleFile file;
    if (file.load(path)) {
        if (eng::ParticleSystemQuad* system = eng::ParticleSystemQuad::create(path)) {
            for (int i = 0; i < 10; ++i) system->update(0.1f);
        }
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
