#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "engine/base/Ref.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace eng {

class CurlWorker;
struct HttpJob;
struct HttpResult;

// Asynchronous HTTP on a worker thread; each request's callback runs exactly once, on the
// main thread (through the main-thread queue), unless the request is cancelled
// first. Every transfer has a connect time-out, a total time-out, a low-speed limit, at
// most 5 redirects and only to http/https, and a cap on the body size. A request whose
// header lines hold CR, LF or NUL is not sent: it fails with an error.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker; no callback of a pending request runs afterwards.
    static void destroyInstance();

    // Main thread. The client keeps the request until its callback has run.
    void send(HttpRequest* request);
    // Main thread. Guarantees the request's callback never runs.
    void cancel(HttpRequest* request);
    void cancelAll();
    size_t pendingCount() const;

    void setTimeoutForConnect(float seconds) { connectTimeout_ = seconds; }
    float getTimeoutForConnect() const { return connectTimeout_; }
    // Total time a request may take, headers and body.
    void setTimeoutForRead(float seconds) { totalTimeout_ = seconds; }
    float getTimeoutForRead() const { return totalTimeout_; }
    // Fails a transfer slower than `bytesPerSecond` for `seconds` in a row.
    void setLowSpeedLimit(long bytesPerSecond, long seconds) { lowSpeedBytes_ = bytesPerSecond; lowSpeedSeconds_ = seconds; }
    void setMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
    size_t getMaxBodyBytes() const { return maxBodyBytes_; }

    // Blocks until the worker has posted a result since the last call, or `seconds` passed;
    // for loops that step the scheduler while waiting on the network (tests, tools).
    bool waitForResults(double seconds);

    ~HttpClient();

private:
    HttpClient();
    struct Core;
    void posted();
    void refuse(const HttpJob& job, std::string error);
    static void deliver(const std::weak_ptr<Core>& core, HttpResult& result);

    std::shared_ptr<Core> core_;
    std::unique_ptr<CurlWorker> worker_;
    uint64_t nextId_ = 1;
    float connectTimeout_ = 30, totalTimeout_ = 120;
    long lowSpeedBytes_ = 16, lowSpeedSeconds_ = 20;
    size_t maxBodyBytes_ = 16u << 20;

    std::mutex waitMutex_;
    std::condition_variable waitCv_;
    uint64_t postedCount_ = 0, seenCount_ = 0;
};

}  // namespace eng
