// mirabel-sheet: renders the frames of a sheet description and packs them into
// NAME.png plus the NAME.plist index beside it.
//   mirabel-sheet --art DIR --palette FILE [--depfile F] in.sheet out.plist
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Args.h"
#include "common/DepFile.h"
#include "common/RectPacker.h"
#include "common/SheetWriter.h"
#include "common/SvgRender.h"
#include "common/SvgTemplate.h"
#include "common/TextFile.h"
#include "sheet/SheetSpec.h"

namespace {

// The whole rendered picture and the part of it that goes into the sheet, in the picture's own
// pixels.
struct Rendered {
    tools::Surface picture;
    tools::PixelRect kept;
};

// Grows the kept rectangle by a pixel where needed so that its centre offset from the
// picture's centre is a whole number of pixels (readers may parse offsets as integers).
void evenOutOffset(tools::PixelRect& kept, int sourceWidth, int sourceHeight) {
    // The offset is half of 2x + w - W, so it is whole only if that sum is even. With W=10, x=3
    // and w=5 it is 1; growing w to 6 makes it 2, an offset of 1.
    if ((2 * kept.x + kept.w - sourceWidth) % 2 != 0) {
        // Grows to the right if there is room. Otherwise the right edge touches the picture's edge
        // and the sum is just x, which is odd and so at least 1; moving left cannot go below 0.
        if (kept.x + kept.w < sourceWidth) ++kept.w;
        else { --kept.x; ++kept.w; }
    }
    if ((2 * kept.y + kept.h - sourceHeight) % 2 != 0) {
        if (kept.y + kept.h < sourceHeight) ++kept.h;
        else { --kept.y; ++kept.h; }
    }
}

Rendered renderFrame(tools::SvgTemplate& svg, const tools::FrameSpec& frame) {
    std::string text = svg.expandFile(frame.svg, frame.params);
    tools::Surface picture = tools::renderSvg(text, frame.where + " (" + frame.svg + ")", frame.scale);
    // Without trimming the whole picture is kept, and its offset is zero.
    tools::PixelRect kept{0, 0, picture.width(), picture.height()};
    if (frame.trim) {
        kept = picture.opaqueBounds();
        evenOutOffset(kept, picture.width(), picture.height());
    }
    return {std::move(picture), kept};
}

std::string withExtension(const std::string& path, const std::string& extension) {
    auto dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

int buildSheet(const tools::Args& args) {
    const auto& words = args.positional();
    if (words.size() != 2) throw std::runtime_error("usage: mirabel-sheet [options] in.sheet out.plist");
    std::string art = args.need("art");
    tools::SheetSpec spec = tools::readSheetSpec(words[0], art);
    // One template object serves all frames. The palette is loaded before the first frame is
    // expanded, and the files it lists as inputs are collected for the dependency file after the
    // last one.
    tools::SvgTemplate svg(art);
    if (args.has("palette")) svg.loadPalette(args.get("palette"));

    // pictures, sizes, pack.places and spec.frames all run on the same index; leaving a frame out
    // of one of them would put pictures under wrong names.
    std::vector<Rendered> pictures;
    std::vector<tools::PixelRect> sizes;
    for (const auto& frame : spec.frames) {
        pictures.push_back(renderFrame(svg, frame));
        sizes.push_back(pictures.back().kept);
    }
    // Places can be worked out only when all sizes are known, so every picture stays in memory
    // until it is copied into the sheet.
    tools::PackResult pack = tools::packRects(sizes, spec.padding, spec.maxSide);
    tools::Surface sheet(pack.width, pack.height);
    std::vector<tools::SheetFrame> frames;
    for (size_t i = 0; i < spec.frames.size(); ++i) {
        sheet.blit(pictures[i].picture, pictures[i].kept, pack.places[i].x, pack.places[i].y);
        // The untrimmed size goes along with the kept part, as the offset between their centres
        // depends on both.
        frames.push_back({spec.frames[i].name, pack.places[i], pictures[i].kept,
                          pictures[i].picture.width(), pictures[i].picture.height()});
    }
    std::string pngPath = withExtension(words[1], ".png");
    sheet.writePng(pngPath);
    // The index names the PNG without its folder, as the two files lie side by side.
    tools::writeTextFile(words[1], tools::sheetPlist(frames, tools::baseName(pngPath), pack.width, pack.height));
    if (args.has("depfile")) {
        std::vector<std::string> inputs = spec.inputs;
        inputs.insert(inputs.end(), svg.inputs().begin(), svg.inputs().end());
        tools::writeDepFile(args.get("depfile"), words[1], inputs);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::runTool("mirabel-sheet", buildSheet, argc, argv); }
