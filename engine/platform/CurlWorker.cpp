/*
 * Runs HTTP jobs on one background thread that drives a libcurl multi handle, and hands each
 * outcome to a callback on that same thread. Callers only fill queues guarded by the mutex and
 * wake the thread. There a job becomes a Transfer in run()'s local list, is driven by curl, is
 * settled into a success or an error text, and is delivered. Easy handles and the running list
 * belong to the worker thread alone, so they need no lock.
 */
#include "engine/platform/CurlWorker.h"

#include <algorithm>

#include <curl/curl.h>

namespace eng {

struct CurlWorker::Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResult result;
    // Set by onBody(), because curl reports a refused write only as a general write error;
    // settle() needs it to name the real cause.
    bool overLimit = false;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still points at the header list, which curl does not
    // copy.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {
// Counting here is what bounds a chunked or compressed body: the size option only sees
// a Content-Length.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlWorker::Transfer*>(user);
    size_t n = size * count;
    // A body of exactly maxBodyBytes passes. With a cap of 1000 and 900 bytes held, a piece of 100
    // is taken and one of 101 refused; returning 0 for it makes curl end the transfer.
    if (t->result.body.size() + n > t->job.limits.maxBodyBytes) {
        t->overLimit = true;
        return 0;
    }
    t->result.body.insert(t->result.body.end(), data, data + n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlWorker::Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // A new status line starts the headers of the next response in a redirect chain.
    if (line.rfind("HTTP/", 0) == 0) t->result.headers.clear();
    if (!line.empty()) t->result.headers.push_back(std::move(line));
    // The raw byte count, line end included, is what curl expects back; another number would fail
    // the transfer.
    return size * count;
}

void configure(CurlWorker::Transfer& t) {
    CURL* e = t.easy;
    const HttpJob& j = t.job;
    curl_easy_setopt(e, CURLOPT_URL, j.url.c_str());
    applyTransferLimits(e, j.limits);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    // finishDone() gets from curl's handle back to the Transfer through this pointer. It stays
    // valid because the Transfer lives on the heap and does not move when the running list grows.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    for (const auto& h : j.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (j.post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // otherwise curl would measure the body with strlen and stop at a zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, j.body.data());
    }
}

// Needs the easy handle still alive to ask for the status, which stays 0 when no response came. A
// 204 succeeds; a 404 gives "HTTP status 404", keeping code and headers but not the body.
void settle(CurlWorker::Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResult& r = t.result;
    r.id = t.job.id;
    r.queue = t.job.queue;
    r.code = status;
    if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response body larger than " + std::to_string(t.job.limits.maxBodyBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        // Only the gate aborts here (applyTransferLimits): a redirect to a refused host.
        r.error = "refused by the request gate";
    } else if (code != CURLE_OK) {
        r.error = t.error[0] ? t.error : curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        r.error = "HTTP status " + std::to_string(status);
    } else {
        r.succeeded = true;
    }
    if (!r.succeeded) r.body.clear();
}
}  // namespace

CurlWorker::CurlWorker(Deliver deliver) : deliver_(std::move(deliver)) {
    ensureCurlReady();
    multi_ = curl_multi_init();
    // Started last, since run() reads multi_ straight away.
    thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    // Only after the join, as run() uses the multi handle until it returns.
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWorker::add(HttpJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWorker::cancel(uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(incoming_.begin(), incoming_.end(), [id](const HttpJob& j) { return j.id == id; });
        // A job still queued has never reached curl, so erasing it is enough and the worker need
        // not wake.
        if (it != incoming_.end()) {
            incoming_.erase(it);
            return;
        }
        cancels_.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWorker::startJobs(void* multi, std::vector<std::unique_ptr<Transfer>>& running) {
    std::vector<HttpJob> jobs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs.swap(incoming_);
    }
    for (auto& job : jobs) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy = curl_easy_init();
        configure(*t);
        curl_multi_add_handle(static_cast<CURLM*>(multi), t->easy);
        running.push_back(std::move(t));
    }
}

void CurlWorker::dropCancelled(void* multi, std::vector<std::unique_ptr<Transfer>>& running) {
    std::vector<uint64_t> ids;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ids.swap(cancels_);
    }
    for (uint64_t id : ids) {
        auto it = std::find_if(running.begin(), running.end(), [id](const auto& t) { return t->job.id == id; });
        // The transfer has already finished, or the id was never known.
        if (it == running.end()) continue;
        curl_multi_remove_handle(static_cast<CURLM*>(multi), (*it)->easy);
        running.erase(it);
    }
}

void CurlWorker::finishDone(void* multi, std::vector<std::unique_ptr<Transfer>>& running) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* done = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
        // The message does not survive removing its handle, so the code is read first.
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(static_cast<CURLM*>(multi), msg->easy_handle);
        auto it = std::find_if(running.begin(), running.end(), [done](const auto& t) { return t.get() == done; });
        if (it == running.end()) continue;
        settle(**it, code);
        HttpResult result = std::move((*it)->result);
        running.erase(it);
        // Called without holding mutex_, so the callback may itself call add() or cancel().
        deliver_(std::move(result));
    }
}

void CurlWorker::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
        }
        startJobs(multi, running);
        // Comes after startJobs() so that a job cancelled while it was being picked up is dropped
        // before curl sends anything for it.
        dropCancelled(multi, running);
        int active = 0;
        curl_multi_perform(multi, &active);
        finishDone(multi, running);
        // Sleeps until there is socket activity, a wakeup or one second has passed. A wakeup sent
        // while the loop is busy makes the next poll return at once, so it is not lost.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : running) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace eng
