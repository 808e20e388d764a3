#include "engine/app/ScreenCapture.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace eng {

void captureScreen(const CaptureCallback& callback, const std::string& fileName) {
    std::string fullPath = ScreenCapture::resolvePath(fileName);
    Application* app = Application::current();
    if (app && !fullPath.empty()) {
        app->requestCapture(callback, std::move(fullPath));
        return;
    }
    log("can't capture the screen to '%s'", fileName.c_str());
    if (!callback) return;
    // Even a failure known at once is posted, so the callback does not run inside the caller's own
    // captureScreen call.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [callback, fullPath] { callback(false, fullPath); });
}

std::string ScreenCapture::resolvePath(const std::string& fileName) {
    if (fileName.empty() || FileUtils::isAbsolutePath(fileName)) return fileName;
    return FileUtils::getInstance()->getWritablePath() + fileName;
}

ScreenCapture::~ScreenCapture() { waitForWorkers(); }

void ScreenCapture::request(CaptureCallback callback, std::string fullPath) {
    pending_.push_back({std::move(callback), std::move(fullPath)});
}

void ScreenCapture::deliver(const Image* frame, Scheduler* scheduler) {
    std::vector<Request> requests = std::move(pending_);
    pending_.clear();
    if (!frame) {
        for (Request& r : requests)
            if (r.callback) scheduler->performFunctionInMainThread([r = std::move(r)] { r.callback(false, r.path); });
        return;
    }
    joinFinishedWorkers();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The worker owns its copy: the frame is reused by the device as soon as this returns.
    // Callbacks are moved, never copied, here: copying one would retain what it captured
    // off the main thread.
    std::thread thread([image = *frame, requests = std::move(requests), scheduler, done]() mutable {
        for (Request& r : requests) {
            // Written beside the file and renamed over it: a crash or a full disk leaves the
            // previous picture or the new one, never a broken file.
            std::string png, error;
            const bool saved = image.encodePNG(png) && durable::replaceFile(r.path, png, &error);
            if (!saved) log("can't write captured screen %s%s%s", r.path.c_str(), error.empty() ? "" : ": ", error.c_str());
            if (r.callback)
                scheduler->performFunctionInMainThread([r = std::move(r), saved] { r.callback(saved, r.path); });
        }
        done->store(true);
    });
    workers_.push_back({std::move(thread), std::move(done)});
}

void ScreenCapture::joinFinishedWorkers() {
    // Erasing shifts the next worker into slot i, so i advances only past one still running. The
    // join must come first: destroying or overwriting a joinable std::thread terminates the
    // program.
    for (size_t i = 0; i < workers_.size();) {
        if (workers_[i].done->load()) {
            workers_[i].thread.join();
            workers_.erase(workers_.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void ScreenCapture::waitForWorkers() {
    for (Worker& w : workers_) w.thread.join();
    workers_.clear();
}

}  // namespace eng
