#include "engine/platform/RequestGate.h"

#include <mutex>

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
    std::lock_guard<std::mutex> lock(gateMutex());
    return !gate() || gate()(url);
}

}  // namespace eng
