#include "engine/platform/CurlOptions.h"

#include <mutex>

#include "engine/platform/RequestGate.h"

namespace eng {
namespace {
// libcurl follows redirects itself; this runs before each request it sends, the first and
// every hop, with the hop's URL, so a server cannot send the game on to a host the gate refuses.
int askGateBeforeEachRequest(void* easy, char*, char*, int, int) {
    char* url = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_EFFECTIVE_URL, &url);
    return url && isRequestAllowed(url) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}
}  // namespace

void applyTransferLimits(CURL* e, const TransferLimits& limits) {
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, askGateBeforeEachRequest);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, e);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
}

void ensureCurlReady() {
    static std::once_flag once;
    // Threads that arrive during the first call wait until it has finished, so none goes on with
    // libcurl half set up.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace eng
