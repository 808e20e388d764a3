/*
 * Reads and writes whole files and offers small path and string helpers. The two writers create
 * the target's folder first, then replace the file, and a stream failure is thrown with the path.
 */
#include "common/TextFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    // An empty file inserts nothing and sets only this stream's failbit, so the result is an empty
    // string.
    text << in.rdbuf();
    return text.str();
}

void makeParentDirs(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
}

void writeTextFile(const std::string& path, const std::string& text) {
    makeParentDirs(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Catches a failed open too: the stream is then already in error and the write does nothing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    makeParentDirs(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string dirName(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Runs of whitespace count as one gap, so no word is empty and callers may read its first
// character.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

}  // namespace tools
