/*
 * Keeps one process-wide rule that accepts or refuses a URL, guarded by one mutex.
 */
#include "engine/platform/RequestGate.h"

#include <mutex>

#include "engine/base/Log.h"

namespace eng {
namespace {
RequestGate& gate() {
    static RequestGate instance;
    return instance;
}
std::mutex& gateMutex() {
    static std::mutex instance;
    return instance;
}
}  // namespace

void setRequestGate(RequestGate rule) {
    std::lock_guard<std::mutex> lock(gateMutex());
    gate() = std::move(rule);
}

bool isRequestAllowed(const std::string& url) {
    // The rule runs with this mutex held, so it must not call back into either function.
    std::lock_guard<std::mutex> lock(gateMutex());
    if (gate()) return gate()(url);
    log("request gate: none installed, %s refused", url.c_str());
    return false;
}

}  // namespace eng
