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
// Replaces the sink; returns the previous one. An empty sink means stderr only. The sink
// gets each line's text as logged (tests and `expect log` match on it).
LogSink setLogSink(LogSink sink);
// Replaces the record sink (the log file): it gets each line as stderr does, stamped.
LogSink setLogRecordSink(LogSink sink);
// A line as stderr and the record show it: seconds since the process started and the level
// before the text ("    1.250 WARN can't ..."), so a log read later tells when and how bad.
std::string stampLogLine(double seconds, LogLevel level, const std::string& text);
// Silences stderr (the sink still receives lines), for tests that provoke errors.
void setLogQuiet(bool quiet);

}  // namespace eng
