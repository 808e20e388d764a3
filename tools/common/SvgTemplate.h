#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools {

using Params = std::map<std::string, std::string>;

// Expands the art sources' small template language:
//   {{name}}               a parameter of the frame, else a colour of the shared palette
//   {{= w / 2 - 8}}        arithmetic on numbers and names
//   {{> part.svg k=v ...}} the text of another source (relative to the art folder),
//                          expanded with these extra parameters; "$x" (as the file or
//                          a value) stands for the includer's parameter x
// An unknown name fails with the file and the name, so a typo never renders silently.
class SvgTemplate {
public:
    explicit SvgTemplate(std::string artRoot);

    // Palette file: one "name value" pair per line, "#" starts a comment.
    void loadPalette(const std::string& path);
    // The path is relative to the art folder unless it is absolute.
    std::string expandFile(const std::string& relativePath, const Params& params);
    const std::vector<std::string>& inputs() const { return inputs_; }
    const std::string& artRoot() const { return artRoot_; }

private:
    std::string expandText(const std::string& text, const std::string& where, const Params& params,
                           int depth);
    std::string lookup(const std::string& name, const std::string& where, const Params& params) const;

    std::string artRoot_;
    Params palette_;
    std::vector<std::string> inputs_;
};

}  // namespace tools
