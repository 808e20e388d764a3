/*
 * Collects fault messages with their paths and joins them into one capped line for logging.
 */
#include "engine/ui/Faults.h"

#include <algorithm>

namespace eng::ui {

namespace {
constexpr size_t kMaxFaultsInLine = 20;
}  // namespace

// An empty path means the document root and is written as "/".
void Faults::add(const std::string& path, const std::string& what) {
    items_.push_back((path.empty() ? "/" : path) + ": " + what);
}

std::string Faults::toLine(const std::string& file) const {
    std::string line;
    size_t shown = std::min(items_.size(), kMaxFaultsInLine);
    for (size_t i = 0; i < shown; ++i) {
        if (i) line += "; ";
        line += file + ": " + items_[i];
    }
    // With 23 faults, 20 are listed and "; ... and 3 more" follows. No faults give an empty
    // string.
    if (items_.size() > shown) line += "; ... and " + std::to_string(items_.size() - shown) + " more";
    return line;
}

}  // namespace eng::ui
