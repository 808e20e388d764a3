#pragma once

#include <cstdio>
#include <string>

// The run's whole log in the data folder: mirabel.log for this run, the previous run's
// kept as mirabel.log.1. Every line is flushed as written, so a crash keeps what led to it.
class LogFile {
public:
    static constexpr const char* kName = "mirabel.log";

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False when the folder cannot take the file (the game then logs to stderr only).
    bool open(const std::string& folder);
    void write(const std::string& line);
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};
