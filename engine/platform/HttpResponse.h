#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HttpRequest.h"

namespace eng {

// The outcome of one request. Succeeded means the transfer completed and the status was 2xx;
// everything else (no connection, time-out, cut or oversized body, other statuses) fails
// with a reason in getErrorBuffer().
class HttpResponse : public Ref {
public:
    HttpResponse(HttpRequest* request, bool succeeded, long code, std::vector<char> body, std::string error,
                 std::vector<std::string> headers)
        : request_(request), succeeded_(succeeded), code_(code), body_(std::move(body)), error_(std::move(error)),
          headers_(std::move(headers)) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    bool isSucceed() const { return succeeded_; }
    long getResponseCode() const { return code_; }
    const std::vector<char>& getResponseData() const { return body_; }
    std::string getResponseDataString() const { return std::string(body_.begin(), body_.end()); }
    const std::string& getErrorBuffer() const { return error_; }
    // Header lines of the last response (after redirects), without line ends.
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }

private:
    RefPtr<HttpRequest> request_;
    bool succeeded_;
    long code_;
    std::vector<char> body_;
    std::string error_;
    std::vector<std::string> headers_;
};

}  // namespace eng
