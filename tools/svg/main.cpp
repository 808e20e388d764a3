// mirabel-svg: renders one SVG template to a PNG.
//   mirabel-svg --art DIR --palette FILE [--scale S] [--set k=v]... [--depfile F] in.svg out.png
#include <stdexcept>
#include <string>

#include "common/Args.h"
#include "common/DepFile.h"
#include "common/SvgRender.h"
#include "common/SvgTemplate.h"

namespace {

int renderOne(const tools::Args& args) {
    const auto& words = args.positional();
    if (words.size() != 2) throw std::runtime_error("usage: mirabel-svg [options] in.svg out.png");
    tools::SvgTemplate svg(args.need("art"));
    if (args.has("palette")) svg.loadPalette(args.get("palette"));
    tools::Params params;
    for (const auto& assignment : args.all("set")) params.insert(tools::splitAssignment(assignment));
    std::string text = svg.expandFile(words[0], params);
    tools::renderSvg(text, words[0], std::stod(args.get("scale", "1"))).writePng(words[1]);
    if (args.has("depfile")) tools::writeDepFile(args.get("depfile"), words[1], svg.inputs());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::runTool("mirabel-svg", renderOne, argc, argv); }
