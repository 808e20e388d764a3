#pragma once

#include <functional>
#include <string>

namespace eng {

// Every outbound request of the engine (HttpClient, AssetUpdateManager) asks here first, with
// its full URL; a refused one fails like a request that found no server, and nothing is sent.
// The application installs the rule before its first request; while none is installed every
// request is refused, so a request made too early, or by code nobody gave a rule, sends nothing.
// Transfers ask again from their worker threads before every redirect hop (CurlOptions), so
// calls are serialised here and the rule must not touch main-thread-only state.
using RequestGate = std::function<bool(const std::string& url)>;
void setRequestGate(RequestGate gate);
bool isRequestAllowed(const std::string& url);

}  // namespace eng
