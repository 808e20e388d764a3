#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class Image;
class Scheduler;

using CaptureCallback = std::function<void(bool succeeded, const std::string& fullPath)>;

// Saves the next drawn frame as a PNG. A relative fileName goes into FileUtils' writable
// folder. The callback runs later on the main thread, false when the frame could not be read
// or the file not written; without a running Application it answers false on the next frame.
void captureScreen(const CaptureCallback& callback, const std::string& fileName);

// The captures an Application has asked for: the frame is read on the main thread, the PNG
// is encoded and written on a worker thread, and the answer is posted back to the scheduler.
class ScreenCapture {
public:
    ScreenCapture() = default;
    // Waits for the workers, whose answers need the scheduler they were posted to.
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    void request(CaptureCallback callback, std::string fullPath);
    bool hasPending() const { return !pending_.empty(); }
    // Answers every pending request from this frame; a null frame answers them false.
    void deliver(const Image* frame, Scheduler* scheduler);
    // Blocks until every file is written; the answers still wait for the next frame.
    void waitForWorkers();

    // "" for an empty name; the writable folder plus the name for a relative one.
    static std::string resolvePath(const std::string& fileName);

private:
    struct Request {
        CaptureCallback callback;
        std::string path;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void joinFinishedWorkers();

    std::vector<Request> pending_;
    std::vector<Worker> workers_;
};

}  // namespace eng
