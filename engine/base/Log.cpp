/*
 * Turns printf-style calls into single lines and hands each one to stderr, a record sink and a
 * plain sink. Both printf entry points format their text before taking the lock, then meet in
 * logLine, which filters, stamps and delivers. The sinks, the level and the quiet flag are shared
 * state under one mutex, so another thread's change to them cannot land in the middle of a line.
 */
#include "engine/base/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {
// Recursive: a sink may log. Sinks run under the lock, so once setLogSink returns no thread
// is still inside the sink it replaced.
std::recursive_mutex gLogMutex;
LogSink gSink;
LogSink gRecordSink;
// Lines are stamped with the time since this moment, as near the start as the process gets.
const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();
bool gQuiet = false;
LogLevel gStderrLevel = LogLevel::Info;

// Measures first, then writes. The first pass consumes its argument list, hence the copy. "%d ms"
// with 12 gives n = 5 and a buffer of 6, the extra byte being the terminator. A formatting error
// (negative n) or empty text yields an empty line.
std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    return line;
}
}  // namespace

std::string stampLogLine(double seconds, LogLevel level, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%9.3f %s ", seconds, level == LogLevel::Info ? "INFO" : "WARN");
    return stamp + text;
}

void logLine(const std::string& line, LogLevel level) {
    std::lock_guard<std::recursive_mutex> lock(gLogMutex);
    // Quiet and the level hold back stderr alone; both sinks still get the line.
    const bool toStderr = !gQuiet && level >= gStderrLevel;
    if (toStderr || gRecordSink) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
        const std::string stamped = stampLogLine(seconds, level, line);
        if (toStderr) std::fprintf(stderr, "%s\n", stamped.c_str());
        if (gRecordSink) gRecordSink(stamped);
    }
    if (gSink) gSink(line);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatLine(fmt, args);
    va_end(args);
    logLine(line, LogLevel::Warning);
}

void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatLine(fmt, args);
    va_end(args);
    logLine(line, LogLevel::Info);
}

void setLogStderrLevel(LogLevel lowest) {
    std::lock_guard<std::recursive_mutex> lock(gLogMutex);
    gStderrLevel = lowest;
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(gLogMutex);
    // After the swap the parameter holds the previous sink, which goes back to the caller.
    std::swap(gSink, sink);
    return sink;
}

LogSink setLogRecordSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(gLogMutex);
    std::swap(gRecordSink, sink);
    return sink;
}

void setLogQuiet(bool quiet) {
    std::lock_guard<std::recursive_mutex> lock(gLogMutex);
    gQuiet = quiet;
}

}  // namespace eng
