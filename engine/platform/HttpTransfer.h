#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/CurlOptions.h"

namespace eng {

class MainThreadQueue;

// Plain data passed between the main thread and the HTTP worker (no reference-counted
// objects cross threads).
struct HttpJob {
    uint64_t id = 0;
    std::string url;
    bool post = false;
    std::vector<char> body;
    std::vector<std::string> headers;
    TransferLimits limits;
    // Where the result goes: the main-thread queue, taken when the request was sent.
    MainThreadQueue* queue = nullptr;
};

struct HttpResult {
    uint64_t id = 0;
    bool succeeded = false;
    long code = 0;
    std::vector<char> body;
    std::string error;
    std::vector<std::string> headers;
    MainThreadQueue* queue = nullptr;
};

}  // namespace eng
