#include "engine/media/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace eng {

namespace {
std::atomic<int> gRunningWorkers{0};
}  // namespace

// The worker is an SDL thread: SDL keeps error text in thread storage that it frees only for
// threads it started. A decoder going away waits for it: a worker left running reads its file
// through stdio and SDL while the process tears them down at exit (a rare crash on a loaded
// machine, where the decode under way outlasts everything else).
struct ImageDecoder::Impl {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Job>> queue;
    SDL_Thread* thread = nullptr;
    bool stopping = false;

    static int run(void* shared) {
        std::unique_ptr<std::shared_ptr<Impl>> self(static_cast<std::shared_ptr<Impl>*>(shared));
        (*self)->loop();
        self.reset();
        --gRunningWorkers;
        return 0;
    }

    void loop() {
        // Decoding ahead must never take time from the frame loop on a machine with one core.
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            std::shared_ptr<Job> job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            job->ok = job->pixels.decodeFile(job->fullPath);
            lock.lock();
            job->finished = true;
            changed.notify_all();
        }
    }
};

ImageDecoder::ImageDecoder() : impl_(std::make_shared<Impl>()) {}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        impl_->queue.clear();
    }
    impl_->changed.notify_all();
    if (impl_->thread) SDL_WaitThread(impl_->thread, nullptr);
}

int ImageDecoder::runningWorkers() { return gRunningWorkers; }

std::shared_ptr<ImageDecoder::Job> ImageDecoder::submit(const std::string& fullPath) {
    auto job = std::make_shared<Job>();
    job->fullPath = fullPath;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->thread) {
        // The image library sets up its decoders on first use; that must not race the main thread.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        auto* shared = new std::shared_ptr<Impl>(impl_);
        ++gRunningWorkers;
        impl_->thread = SDL_CreateThread(&Impl::run, "image-decoder", shared);
        if (!impl_->thread) {
            --gRunningWorkers;
            delete shared;
        }
    }
    if (!impl_->thread) {
        job->ok = job->pixels.decodeFile(fullPath);
        job->finished = true;
        return job;
    }
    impl_->queue.push_back(job);
    impl_->changed.notify_all();
    return job;
}

bool ImageDecoder::isDone(const Job& job) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return job.finished;
}

void ImageDecoder::wait(const Job& job) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->changed.wait(lock, [&] { return job.finished; });
}

}  // namespace eng
