#pragma once

#include <functional>
#include <string>

namespace eng {

// Every outbound request of the engine (HttpClient, AssetUpdateManager) asks here first, with
// its full URL; a refused one fails like a request that found no server, and nothing is sent.
// The application installs the rule; without one every request may go (engine tests, tools).
// Transfers ask again from their worker threads before every redirect hop (CurlOptions), so
// calls are serialised here and the rule must not touch main-thread-only state.
using RequestGate = std::function<bool(const std::string& url)>;
void setRequestGate(RequestGate gate);
bool isRequestAllowed(const std::string& url);

}  // namespace eng
