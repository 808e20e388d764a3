#pragma once

#include <memory>
#include <string>

#include "engine/media/DevicePixels.h"

namespace eng {

// Decodes image files on one worker thread, in the order asked, so that loading the next
// screen's pictures costs the main thread nothing but their upload. The worker starts with the
// first job; destroying the decoder drops jobs not begun and waits for the one under way, so
// that no worker outlives its decoder (nor runs on while the process exits).
class ImageDecoder {
public:
    struct Job {
        std::string fullPath;
        // Written by the worker before `done` is set; read by the owner only once done.
        DevicePixels pixels;
        bool ok = false;
        // Guarded by the decoder's lock: use isDone() and wait().
        bool finished = false;
    };

    ImageDecoder();
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    std::shared_ptr<Job> submit(const std::string& fullPath);
    bool isDone(const Job& job) const;
    // Blocks until the job is decoded (a caller that needs the picture now).
    void wait(const Job& job);
    // Workers of all decoders that have not returned yet (tests).
    static int runningWorkers();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng
