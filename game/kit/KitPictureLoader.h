#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Texture2D;
}

// Pictures that came from the network: checked by their bytes (not their URL), capped in
// size, and decoded on a worker thread. The main thread only hands the decoded pixels to
// the texture cache (keyed by the file's full path).
class KitPictureLoader {
public:
    static constexpr size_t kMaxBytes = 2u << 20;
    static constexpr int kMaxSide = 2048;

    static KitPictureLoader& getInstance();
    // Waits for the worker and drops every pending result (tests, shutdown).
    static void destroyInstance();

    // The texture of a picture in the cache folder once decoded; null while it is being
    // decoded (the call starts that) or when it was rejected.
    eng::Texture2D* texture(const std::string& fileName);
    // Checks and decodes a freshly downloaded file; `done(ok)` runs on the main thread. A
    // rejected file is deleted, with one log line.
    void verify(const std::string& fileName, std::function<void(bool ok)> done);
    // Calls `done` with the texture once decoded (at once when it already is), or with null
    // when the picture is missing or rejected; on the main thread.
    void load(const std::string& fileName, std::function<void(eng::Texture2D*)> done);
    // Runs other file work of the kit (writing a download) on the same worker; `done(ok)`
    // follows on the main thread, after every job queued before it.
    void runInBackground(std::function<bool()> work, std::function<void(bool ok)> done);
    // Blocks until the worker is idle or `seconds` passed; results still arrive through the
    // scheduler (tests step it afterwards).
    bool waitIdle(double seconds);
    // No picture queued, being decoded or waiting to be handed over.
    bool isIdle() const;

    // The checks a picture's bytes must pass before decoding; `why` tells what failed.
    static bool checkBytes(const std::vector<uint8_t>& bytes, std::string& why);

    ~KitPictureLoader();

private:
    KitPictureLoader();
    struct Core;
    std::shared_ptr<Core> core_;
};
