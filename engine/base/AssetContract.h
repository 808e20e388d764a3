#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace eng {

// Where a declared name must be found in the resource tree.
enum class AssetKind {
    File,   // a file, relative to the resource root (or to its "ImgRes" folder)
    Frame,  // a frame of one sprite sheet's property list
    Node,   // a node name inside one layout file
};

struct AssetDeclaration {
    AssetKind kind = AssetKind::File;
    std::string container;  // the sheet or layout file; empty for files
    std::vector<std::string> names;
    std::string sourceFile;
    int sourceLine = 0;
};

// Every file, sprite frame and node name that code looks up by name is declared once,
// next to the code that uses it, with the ENG_ASSET_* macros below. The declarations
// collect here when the program starts, so one test can check them all against the
// built resource tree and name each one that is missing.
class AssetContract {
public:
    static AssetContract& registry();

    void add(AssetDeclaration declaration);
    const std::vector<AssetDeclaration>& declarations() const { return declarations_; }

    // One line per missing name (or unreadable sheet or layout), each naming the
    // container and the source line of the declaration; empty when all are present.
    std::vector<std::string> verify(const std::string& resourceRoot) const;

private:
    std::vector<AssetDeclaration> declarations_;
};

// A declaration that registers itself at start-up and hands its names back to the code
// that declared it, so the code spells each name once: kHeadFrames[0].
class AssetList {
public:
    AssetList(AssetKind kind, const char* container, std::initializer_list<const char*> names,
              const char* sourceFile, int sourceLine);
    // Names made from a printf pattern with one "%d": first..last inclusive.
    AssetList(AssetKind kind, const char* container, const char* pattern, int first, int last,
              const char* sourceFile, int sourceLine);

    const std::string& operator[](std::size_t index) const { return names_.at(index); }
    std::size_t size() const { return names_.size(); }
    const std::string& container() const { return container_; }

private:
    std::string container_;
    std::vector<std::string> names_;
};

// "dj_yanjing_%d.png", 1, 3 -> dj_yanjing_1.png, dj_yanjing_2.png, dj_yanjing_3.png
std::vector<std::string> expandAssetPattern(const char* pattern, int first, int last);

}  // namespace eng

// Declares files: ENG_ASSET_FILES(kHeadFiles, "UIFile/UIHead.csb", "Sound/btn_click.wav");
#define ENG_ASSET_FILES(id, ...) \
    [[maybe_unused]] static const ::eng::AssetList id{::eng::AssetKind::File, "", {__VA_ARGS__}, __FILE__, __LINE__}
// Declares frames of one sheet: ENG_ASSET_FRAMES(kHeadFrames, "ImgRes/English_Head.plist", "pt_title.png");
#define ENG_ASSET_FRAMES(id, sheet, ...) \
    [[maybe_unused]] static const ::eng::AssetList id{::eng::AssetKind::Frame, sheet, {__VA_ARGS__}, __FILE__, __LINE__}
// Declares node names of one layout: ENG_ASSET_NODES(kHeadNodes, "UIFile/UIHead.csb", "Button_Play");
#define ENG_ASSET_NODES(id, layout, ...) \
    [[maybe_unused]] static const ::eng::AssetList id{::eng::AssetKind::Node, layout, {__VA_ARGS__}, __FILE__, __LINE__}
// Numbered families: ENG_ASSET_FRAME_RANGE(kGlasses, "ImgRes/YanJing.plist", "dj_yanjing_%d.png", 1, 10);
#define ENG_ASSET_FILE_RANGE(id, pattern, first, last) \
    [[maybe_unused]] static const ::eng::AssetList id{::eng::AssetKind::File, "", pattern, first, last, __FILE__, __LINE__}
#define ENG_ASSET_FRAME_RANGE(id, sheet, pattern, first, last) \
    [[maybe_unused]] static const ::eng::AssetList id{::eng::AssetKind::Frame, sheet, pattern, first, last, __FILE__, __LINE__}
#define ENG_ASSET_NODE_RANGE(id, layout, pattern, first, last) \
    [[maybe_unused]] static const ::eng::AssetList id{::eng::AssetKind::Node, layout, pattern, first, last, __FILE__, __LINE__}
