#pragma once

#include <cstddef>

#include <curl/curl.h>

namespace eng {

// The limits every transfer of the engine runs with (libcurl's own defaults wait for ever).
struct TransferLimits {
    long connectTimeoutMs = 30000;
    long totalTimeoutMs = 120000;
    long lowSpeedBytes = 16;    // fail when slower than this many bytes a second ...
    long lowSpeedSeconds = 20;  // ... for this long
    size_t maxBodyBytes = 16u << 20;
};

// No signals, http/https only (redirects included), at most 5 redirects, the request gate
// asked before every request sent (the first and each redirect hop; a refusal ends the
// transfer with CURLE_ABORTED_BY_CALLBACK, nothing sent to that host), the time-outs and
// the announced-size cap of `limits`. The caller still counts body bytes in its write
// callback: a chunked body announces no size.
void applyTransferLimits(CURL* easy, const TransferLimits& limits);

// libcurl's global set-up, once per process, before the first handle on any thread.
void ensureCurlReady();

}  // namespace eng
