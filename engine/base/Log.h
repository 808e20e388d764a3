#pragma once

#include <functional>
#include <string>

namespace eng {

// The engine's log: printf-style, one line per call, written to stderr and to an
// optional sink (tests capture lines through it). log() is for what went wrong or looks
// wrong (warnings and errors); logInfo() for what merely happened.
enum class LogLevel { Info, Warning };
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line, LogLevel level = LogLevel::Warning);
// Lines below this level reach the sink but not stderr (default: every line goes there).
void setLogStderrLevel(LogLevel lowest);

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; returns the previous one. An empty sink means stderr only.
LogSink setLogSink(LogSink sink);
// Silences stderr (the sink still receives lines), for tests that provoke errors.
void setLogQuiet(bool quiet);

}  // namespace eng
