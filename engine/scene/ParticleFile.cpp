/*
 * Reads a particle file into a config and supplies the textures emitters draw with. load resolves
 * the name, parses the property list and wraps it in two lookups through which readParticleConfig
 * pulls its values. Config and folder are stored only after all checks pass, so a failed load
 * leaves the earlier ones in place. The textures, including the dot drawn here, come from the
 * shared TextureCache.
 */
#include "engine/scene/ParticleFile.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/PlistReader.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

constexpr const char* kDotKey = "/engine/particle-dot";
constexpr int kDotSize = 32;

// Every pixel is white and only alpha varies. The centre lies between pixels at 15.5, so pixel
// (15, 15) has d = 0.044 and alpha 0.956 * 0.956 * 255 = 233, while the corners have d above 1 and
// clamp to 0.
Image makeDot() {
    std::vector<uint8_t> rgba(size_t(kDotSize) * kDotSize * 4, 255);
    float centre = (kDotSize - 1) * 0.5f;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            float d = std::hypot(float(x) - centre, float(y) - centre) / (kDotSize * 0.5f);
            // Smooth fall-off to the rim, so that additive sparkles blend without edges.
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            rgba[(size_t(y) * kDotSize + x) * 4 + 3] = uint8_t(std::lround(a * a * 255));
        }
    }
    Image dot;
    dot.initWithRGBA(kDotSize, kDotSize, std::move(rgba));
    return dot;
}

}  // namespace

bool ParticleFile::load(const std::string& fileName) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (full.empty()) {
        log("can't find file(%s)", fileName.c_str());
        return false;
    }
    PlistValue root = PlistReader::parse(FileUtils::getInstance()->getStringFromFile(full));
    if (root.isNone()) {
        log("not a property list(%s)", fileName.c_str());
        return false;
    }
    if (!root.isDict()) {
        log("particle file(%s) is not a dictionary", fileName.c_str());
        return false;
    }
    // Both lookups hold root by reference, so keys must not outlive this call.
    ParticleKeys keys;
    keys.number = [&root](const std::string& key) -> std::optional<double> {
        const PlistValue* v = root.find(key);
        if (!v || v->isDict() || v->isArray()) return std::nullopt;
        // NAN is the fallback, which lets a value without a number count as an absent key.
        double d = v->asReal(NAN);
        return std::isnan(d) ? std::nullopt : std::optional<double>(d);
    };
    keys.text = [&root](const std::string& key) -> std::optional<std::string> {
        const PlistValue* v = root.find(key);
        if (!v || v->type() != PlistValue::Type::String) return std::nullopt;
        return v->asString();
    };
    config_ = readParticleConfig(keys);
    size_t slash = full.rfind('/');
    // "/a/b/fire.plist" gives "/a/b/"; a path without a slash gives an empty folder, and
    // texturePath then returns names unchanged.
    folder_ = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    return true;
}

std::string ParticleFile::texturePath(const std::string& folder, const std::string& name) {
    if (FileUtils::isAbsolutePath(name) || folder.empty()) return name;
    std::string beside = folder + name;
    return FileUtils::getInstance()->isFileExist(beside) ? beside : name;
}

Texture2D* ParticleFile::loadTexture(const std::string& fileName) {
    return TextureCache::getInstance()->addImage(fileName);
}

Texture2D* ParticleFile::defaultTexture() {
    TextureCache* cache = TextureCache::getInstance();
    // The dot is drawn only when the cache has no entry under its key.
    if (Texture2D* dot = cache->getTextureForKey(kDotKey)) return dot;
    return cache->addImage(makeDot(), kDotKey);
}

}  // namespace eng
