#pragma once

// Collects the engine's log lines while alive, keeping them off the console.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

struct LogCapture {
    std::vector<std::string> lines;
    eng::LogSink old;
    LogCapture() : old(eng::setLogSink([this](const std::string& l) { lines.push_back(l); })) { eng::setLogQuiet(true); }
    ~LogCapture() {
        eng::setLogQuiet(false);
        eng::setLogSink(old);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Lines that contain `word`.
    int count(const std::string& word) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(word) != std::string::npos; }));
    }
};

}  // namespace testsupport
