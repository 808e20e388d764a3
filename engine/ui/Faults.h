#pragma once

#include <string>
#include <vector>

namespace eng::ui {

// Faults found in one file, each "<json path>: <what>".
class Faults {
public:
    void add(const std::string& path, const std::string& what);
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    const std::vector<std::string>& items() const { return items_; }
    // One line: "<file>: <fault>; <file>: <fault>...", capped so hostile files stay readable.
    std::string toLine(const std::string& file) const;

private:
    std::vector<std::string> items_;
};

}  // namespace eng::ui
