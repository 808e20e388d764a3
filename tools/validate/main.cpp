// mirabel-validate: checks a data file and copies it into the resource tree when it is sound.
//   mirabel-validate --kind KIND [--require KEY]... [--count N] in out
//   mirabel-validate --kind layout [--preload SHEET]... [--check-copy PATH] in out
// A fault prints "in: fault" and fails the build, so a broken file never ships.
// --check-copy writes a second copy for the layout previewer's check with the --preload
// sheets added to its "spriteSheets": the sheets the game puts in the frame cache before
// it loads the layout, which the layout itself does not name.
#include <stdexcept>
#include <cstdio>

#include "common/Args.h"
#include "common/TextFile.h"
#include "validate/Checks.h"

namespace {

int validate(const tools::Args& args) {
    const auto& words = args.positional();
    if (words.size() != 2) throw std::runtime_error("usage: mirabel-validate --kind KIND in out");
    tools::CheckOptions options;
    options.requiredKeys = args.all("require");
    options.recordCount = std::stoi(args.get("count", "-1"));
    std::string text = tools::readTextFile(words[0]);
    auto faults = tools::checkFile(args.need("kind"), text, options);
    for (const auto& fault : faults) std::fprintf(stderr, "%s: %s\n", words[0].c_str(), fault.c_str());
    if (!faults.empty()) return 1;
    tools::writeTextFile(words[1], text);
    if (args.has("check-copy"))
        tools::writeTextFile(args.get("check-copy"), tools::withSpriteSheets(text, args.all("preload")));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::runTool("mirabel-validate", validate, argc, argv); }
