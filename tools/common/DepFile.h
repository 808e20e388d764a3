#pragma once

#include <string>
#include <vector>

namespace tools {

// Writes a make-style dependency file so the build reruns a tool when any file it read changes.
void writeDepFile(const std::string& path, const std::string& target,
                  const std::vector<std::string>& inputs);

}  // namespace tools
