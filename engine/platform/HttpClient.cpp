#include "engine/platform/HttpClient.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/platform/CurlWorker.h"
#include "engine/platform/HttpTransfer.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/RequestGate.h"

namespace eng {
namespace {
std::unique_ptr<HttpClient> gInstance;

long millis(float seconds) { return static_cast<long>(seconds * 1000.0f + 0.5f); }

// A line break in a header would reach the server as further headers of the caller's making;
// a NUL would silently cut the line short.
bool headerLineIsSafe(const std::string& line) { return line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }
}  // namespace

// Main-thread side: requests waiting for their answer. Posted deliveries hold it weakly, so
// they do nothing once the client is gone.
struct HttpClient::Core {
    HttpClient* client = nullptr;
    std::map<uint64_t, RefPtr<HttpRequest>> pending;
};

HttpClient* HttpClient::getInstance() {
    if (!gInstance) gInstance.reset(new HttpClient());
    return gInstance.get();
}

void HttpClient::destroyInstance() { gInstance.reset(); }

HttpClient::HttpClient() : core_(std::make_shared<Core>()) { core_->client = this; }

HttpClient::~HttpClient() {
    // Worker first: once its thread has stopped nothing posts any more.
    worker_.reset();
    core_->pending.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    if (!worker_) {
        std::weak_ptr<Core> weak = core_;
        worker_ = std::make_unique<CurlWorker>([this, weak](HttpResult&& r) {
            auto result = std::make_shared<HttpResult>(std::move(r));
            result->queue->post([weak, result] { deliver(weak, *result); });
            posted();
        });
    }
    HttpJob job;
    job.id = nextId_++;
    job.url = request->getUrl();
    job.post = request->getRequestType() == HttpRequest::Type::POST;
    if (job.post) job.body = request->getRequestData();
    job.headers = request->getHeaders();
    job.limits.connectTimeoutMs = millis(request->getConnectTimeout() > 0 ? request->getConnectTimeout() : connectTimeout_);
    job.limits.totalTimeoutMs = millis(request->getTimeout() > 0 ? request->getTimeout() : totalTimeout_);
    job.limits.lowSpeedBytes = lowSpeedBytes_;
    job.limits.lowSpeedSeconds = lowSpeedSeconds_;
    job.limits.maxBodyBytes = request->getMaxBodyBytes() > 0 ? request->getMaxBodyBytes() : maxBodyBytes_;
    job.queue = mainThreadQueue();
    core_->pending[job.id] = request;
    for (const std::string& line : job.headers) {
        if (headerLineIsSafe(line)) continue;
        log("HttpClient: request to %s refused: a header holds a line break or a NUL byte", job.url.c_str());
        refuse(job, "header holds a line break or a NUL byte");
        return;
    }
    // The gate says why in its own log line.
    if (!isRequestAllowed(job.url)) {
        refuse(job, "refused by the request gate");
        return;
    }
    worker_->add(std::move(job));
}

// Answers like any failed transfer: once, on the main thread, after send() has returned.
void HttpClient::refuse(const HttpJob& job, std::string error) {
    auto result = std::make_shared<HttpResult>();
    result->id = job.id;
    result->error = std::move(error);
    std::weak_ptr<Core> weak = core_;
    job.queue->post([weak, result] { deliver(weak, *result); });
    posted();
}

void HttpClient::cancel(HttpRequest* request) {
    for (auto it = core_->pending.begin(); it != core_->pending.end();) {
        if (it->second.get() != request) { ++it; continue; }
        worker_->cancel(it->first);
        it = core_->pending.erase(it);
    }
}

void HttpClient::cancelAll() {
    for (auto& [id, request] : core_->pending) worker_->cancel(id);
    core_->pending.clear();
}

size_t HttpClient::pendingCount() const { return core_->pending.size(); }

void HttpClient::deliver(const std::weak_ptr<Core>& weak, HttpResult& result) {
    std::shared_ptr<Core> core = weak.lock();
    if (!core) return;
    auto it = core->pending.find(result.id);
    // Cancelled: the caller gave up on it, nobody hears of it.
    if (it == core->pending.end()) return;
    RefPtr<HttpRequest> request = it->second;
    core->pending.erase(it);
    auto* response = new HttpResponse(request.get(), result.succeeded, result.code, std::move(result.body),
                                      std::move(result.error), std::move(result.headers));
    if (request->getCallback()) request->getCallback()(core->client, response);
    response->release();
}

void HttpClient::posted() {
    {
        std::lock_guard<std::mutex> lock(waitMutex_);
        ++postedCount_;
    }
    waitCv_.notify_all();
}

bool HttpClient::waitForResults(double seconds) {
    std::unique_lock<std::mutex> lock(waitMutex_);
    bool got = waitCv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return postedCount_ != seenCount_; });
    seenCount_ = postedCount_;
    return got;
}

}  // namespace eng
