/*
 * Sends GET and POST requests through the engine's HTTP client and answers each through a
 * callback, with a tag for cancelling and a time-out counted by the tick. The public calls fill in
 * an object, and add() lists it and then starts it. The list decides who may still answer:
 * completion, time-out and cancel all work through it under the mutex. Callbacks run with the
 * mutex released, so they may start or cancel requests themselves.
 */
#include "game/kit/ZenoNetwork.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"

std::vector<eng::RefPtr<ZenoNetwork>> ZenoNetwork::curRequestsList;
std::mutex ZenoNetwork::m1;

bool isWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

ZenoNetwork::~ZenoNetwork() = default;

bool ZenoNetwork::httpRequest(const char* url, ZenoCallback callback, int tag, float timeout, size_t maxBodyBytes) {
    if (!url || !isWebUrl(url)) return false;
    ZenoNetwork* request = eng::createRef<ZenoNetwork>();
    request->method_ = GET;
    request->url_ = url;
    request->tag_ = tag;
    request->timeout_ = timeout;
    request->callback_ = std::move(callback);
    request->maxBodyBytes_ = maxBodyBytes;
    return add(request);
}

bool ZenoNetwork::httpRequestPOST(const char* url, const char* data, int length, ZenoCallback callback,
                                  const std::vector<std::string>& headers, int tag, float timeout) {
    if (!url || !isWebUrl(url)) return false;
    ZenoNetwork* request = eng::createRef<ZenoNetwork>();
    request->method_ = POST;
    request->url_ = url;
    // The bytes are copied, so the caller's buffer can go after the call. Null data or a length of
    // zero or less sends an empty body.
    if (data && length > 0) request->body_.assign(data, data + length);
    request->headers_ = headers;
    request->tag_ = tag;
    request->timeout_ = timeout;
    request->callback_ = std::move(callback);
    return add(request);
}

// Listing comes before starting, because a completion that finds no entry is dropped. The result
// is true even if the request fails later; that failure arrives through the callback.
bool ZenoNetwork::add(ZenoNetwork* request) {
    {
        std::lock_guard<std::mutex> lock(m1);
        curRequestsList.emplace_back(request);
    }
    request->startHttpRequest();
    return true;
}

// The engine request's callback holds this object: cancelling and dropping it breaks the cycle.
void ZenoNetwork::dropEngineRequest() {
    if (!engineRequest_) return;
    eng::HttpClient::getInstance()->cancel(engineRequest_);
    engineRequest_.reset();
}

void ZenoNetwork::startHttpRequest() {
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setUrl(url_);
    request->setRequestType(method_ == POST ? eng::HttpRequest::Type::POST : eng::HttpRequest::Type::GET);
    if (method_ == POST) {
        request->setRequestData(body_.data(), body_.size());
        request->setHeaders(headers_);
    }
    request->setTag("my network");
    // Zero means that no limit is set here, leaving the client's own behaviour.
    if (maxBodyBytes_) request->setMaxBodyBytes(maxBodyBytes_);
    // The lambda keeps this object alive, so the identity check below cannot be fooled by a
    // later request that reuses the address.
    eng::RefPtr<ZenoNetwork> self(this);
    request->setResponseCallback(
        [self](eng::HttpClient* client, eng::HttpResponse* response) { self->onHttpRequestCompleted(client, response); });
    // Stored before sending, so that a completion or cancel finds the request to release.
    engineRequest_ = request;
    eng::HttpClient::getInstance()->send(request);
}

void ZenoNetwork::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    // The reset and the erase below may both drop references to this object, and this one keeps it
    // valid until the method returns.
    eng::RefPtr<ZenoNetwork> keep(this);
    {
        std::lock_guard<std::mutex> lock(m1);
        auto it = std::find(curRequestsList.begin(), curRequestsList.end(), this);
        if (it == curRequestsList.end()) return;
    }
    engineRequest_.reset();
    if (callback_) {
        // A failure passes an empty text. On success the pointer is good for the duration of the
        // call, so a callback that keeps the text must copy it.
        if (!response || !response->isSucceed()) callback_(kFailed, "");
        else callback_(kSuccess, response->getResponseDataString().c_str());
    }
    std::lock_guard<std::mutex> lock(m1);
    // Searched again because the callback may have added or removed requests, which makes the
    // earlier iterator unusable.
    auto it = std::find(curRequestsList.begin(), curRequestsList.end(), this);
    if (it != curRequestsList.end()) curRequestsList.erase(it);
}

void ZenoNetwork::cancelRequestByTag(int tag) {
    std::vector<eng::RefPtr<ZenoNetwork>> removed;
    {
        std::lock_guard<std::mutex> lock(m1);
        // The stable form keeps the remaining requests in their order, on which the time-out
        // search from the end depends. The removed ones get no callback.
        auto mid = std::stable_partition(curRequestsList.begin(), curRequestsList.end(),
                                         [tag](const eng::RefPtr<ZenoNetwork>& r) { return r->tag_ != tag; });
        removed.assign(mid, curRequestsList.end());
        curRequestsList.erase(mid, curRequestsList.end());
    }
    for (auto& r : removed) r->dropEngineRequest();
}

void ZenoNetwork::checkTimeOutList(float dt) {
    eng::RefPtr<ZenoNetwork> expired;
    {
        std::lock_guard<std::mutex> lock(m1);
        for (auto& r : curRequestsList) r->elapsed_ += dt;
        for (auto it = curRequestsList.rbegin(); it != curRequestsList.rend(); ++it)
            if ((*it)->elapsed_ >= (*it)->timeout_) {
                expired = *it;
                curRequestsList.erase(std::next(it).base());
                break;
            }
    }
    if (!expired) return;
    // The entry is already off the list, so an answer that still arrives is ignored and the
    // callback cannot run twice.
    expired->dropEngineRequest();
    if (expired->callback_) expired->callback_(kTimeOut, "");
}

size_t ZenoNetwork::pendingCount() {
    std::lock_guard<std::mutex> lock(m1);
    return curRequestsList.size();
}

void ZenoNetwork::cancelAll() {
    std::vector<eng::RefPtr<ZenoNetwork>> removed;
    {
        std::lock_guard<std::mutex> lock(m1);
        // The local vector takes over the references, keeping the objects alive while their engine
        // requests are cancelled outside the lock.
        removed.swap(curRequestsList);
    }
    for (auto& r : removed) r->dropEngineRequest();
}
