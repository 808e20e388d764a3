/*
 * Keeps one log file open at a time; write() does nothing until open() has succeeded, and opening
 * again closes the current file first.
 */
#include "game/host/LogFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::open(const std::string& folder) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path path = fs::path(folder) / kName;
    // The rename comes before fopen, because mode "w" would empty the earlier log.
    if (fs::exists(path, ec)) fs::rename(path, fs::path(folder) / (std::string(kName) + ".1"), ec);
    path_ = path.string();
    file_ = std::fopen(path_.c_str(), "w");
    return file_ != nullptr;
}

void LogFile::write(const std::string& line) {
    if (!file_) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}
