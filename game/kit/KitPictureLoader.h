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
//
// Threads: the worker is given plain data only (a job number, a path, bytes) and posts plain
// results back through the main-thread queue. Every callback, and so every reference-counted
// object a callback holds, stays on the main thread in a table keyed by the job number; a
// result whose entry is gone (reset) is dropped.
class KitPictureLoader {
public:
    static constexpr size_t kMaxBytes = 2u << 20;
    static constexpr int kMaxSide = 2048;

    // Writes bytes to a path on the worker; true when they all reached the file. A plain
    // function so that nothing but the path and the bytes crosses to the worker.
    using FileWriter = bool (*)(const std::string& path, const std::vector<char>& bytes);

    static KitPictureLoader& getInstance();
    // Waits for the worker and drops every pending result (tests, shutdown).
    static void reset();

    // The texture of a picture in the cache folder once decoded; null while it is being
    // decoded (the call starts that) or when it was rejected.
    eng::Texture2D* texture(const std::string& fileName);
    // Checks and decodes a freshly downloaded file; `done(ok)` runs on the main thread. A
    // rejected file is deleted, with one log line. With `keepTexture` the decoded picture
    // stays in the texture cache (it is about to be shown); otherwise only the check is kept.
    void verify(const std::string& fileName, bool keepTexture, std::function<void(bool ok)> done);
    // Calls `done` with the texture once decoded (at once when it already is), or with null
    // when the picture is missing or rejected; on the main thread.
    void load(const std::string& fileName, std::function<void(eng::Texture2D*)> done);
    // A picture no longer shown by whoever asked for it (a banner or corner picture that was
    // replaced, a dialog that closed): its texture leaves the cache. A node still showing it
    // keeps its own reference; the pixels go with the last one.
    void release(const std::string& fileName);
    // Runs `write(path, bytes)` on the same worker; `done(ok)` follows on the main thread,
    // after every job queued before it.
    void writeInBackground(std::string path, std::vector<char> bytes, FileWriter write, std::function<void(bool ok)> done);
    // Blocks until the worker is idle or `seconds` passed; results still arrive through the
    // scheduler (tests step it afterwards).
    bool waitIdle(double seconds);
    // No picture queued, being decoded or waiting to be handed over.
    bool isIdle() const;
    // Kit pictures (files of the writable folder) held by the texture cache now.
    static size_t cachedPictureCount();

    // The checks a picture's bytes must pass before decoding; `why` tells what failed.
    static bool checkBytes(const std::vector<uint8_t>& bytes, std::string& why);

    ~KitPictureLoader();

private:
    KitPictureLoader();
    uint64_t queue(std::string fullPath, bool keepTexture, std::function<void(bool)> done);
    struct Core;
    std::shared_ptr<Core> core_;
};
