#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace eng

// Result callback of every kit request and download: (code, text). Codes: 0 success,
// 101 request failed, 102 body not written, 103 the kit's time-out.
using ZenoCallback = std::function<void(int code, const char* text)>;

// One HTTP request in flight, on the engine's client, with the kit's own time-out driven by
// the kit's 1 s tick. A request leaves the list on its answer, its time-out or a cancel;
// an answer that comes after that is dropped, and never reaches another request.
class ZenoNetwork : public eng::Ref {
public:
    enum Method { GET = 0, POST = 1 };
    enum Code { kSuccess = 0, kFailed = 101, kNotWritten = 102, kTimeOut = 103 };

    // False when the request could not be made (not an http(s) URL): nothing is called back.
    static bool httpRequest(const char* url, ZenoCallback callback, int tag, float timeout = 30.0f,
                            size_t maxBodyBytes = 0);
    static bool httpRequestPOST(const char* url, const char* data, int length, ZenoCallback callback,
                                const std::vector<std::string>& headers, int tag, float timeout = 30.0f);
    static void cancelRequestByTag(int tag);
    // Adds dt to every request's elapsed time; at most one expired request (the last in the
    // list) leaves per call and gets 103.
    static void checkTimeOutList(float dt);
    static size_t pendingCount();
    // Drops every request without callbacks (tests).
    static void cancelAll();

    void startHttpRequest();
    void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    ZenoNetwork() = default;
    ~ZenoNetwork() override;
    bool init() { return true; }

    static std::vector<eng::RefPtr<ZenoNetwork>> curRequestsList;
    static std::mutex m1;

private:
    static bool add(ZenoNetwork* request);
    void dropEngineRequest();

    Method method_ = GET;
    int tag_ = 0;
    std::string url_;
    std::vector<char> body_;
    std::vector<std::string> headers_;
    float timeout_ = 30.0f;
    float elapsed_ = 0.0f;
    ZenoCallback callback_;
    size_t maxBodyBytes_ = 0;
    eng::RefPtr<eng::HttpRequest> engineRequest_;
};

// Whether a URL may be requested at all: http or https, nothing else.
bool isWebUrl(const std::string& url);
