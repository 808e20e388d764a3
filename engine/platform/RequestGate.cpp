#include "engine/platform/RequestGate.h"

namespace eng {
namespace {
RequestGate& gate() {
    static RequestGate instance;
    return instance;
}
}  // namespace

void setRequestGate(RequestGate rule) { gate() = std::move(rule); }

bool isRequestAllowed(const std::string& url) { return !gate() || gate()(url); }

}  // namespace eng
