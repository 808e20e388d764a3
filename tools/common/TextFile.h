#pragma once

#include <string>
#include <vector>

namespace tools {

std::string readTextFile(const std::string& path);
void writeTextFile(const std::string& path, const std::string& text);
void writeBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes);
// Creates the folder that will hold the file (and its parents).
void makeParentDirs(const std::string& path);
std::string dirName(const std::string& path);
std::string baseName(const std::string& path);
std::string trim(const std::string& text);
std::vector<std::string> splitWords(const std::string& line);

}  // namespace tools
