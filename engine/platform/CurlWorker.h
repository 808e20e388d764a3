#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/HttpTransfer.h"

namespace eng {

// Runs transfers on its own thread with libcurl's multi interface. `deliver` is called on
// that thread once per job that was not cancelled.
class CurlWorker {
public:
    using Deliver = std::function<void(HttpResult&&)>;
    explicit CurlWorker(Deliver deliver);
    // Stops the thread; transfers still running are dropped without delivery.
    ~CurlWorker();

    void add(HttpJob job);
    // The transfer is stopped and never delivered (if it has not been already).
    void cancel(uint64_t id);

    // One running transfer (curl's callbacks reach it through their user pointer).
    struct Transfer;

private:
    void run();
    void startJobs(void* multi, std::vector<std::unique_ptr<Transfer>>& running);
    void dropCancelled(void* multi, std::vector<std::unique_ptr<Transfer>>& running);
    void finishDone(void* multi, std::vector<std::unique_ptr<Transfer>>& running);

    Deliver deliver_;
    std::mutex mutex_;
    std::vector<HttpJob> incoming_;
    std::vector<uint64_t> cancels_;
    bool stop_ = false;
    void* multi_ = nullptr;
    std::thread thread_;
};

}  // namespace eng
