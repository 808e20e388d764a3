/*
 * Walks a fixed table of files in order and stops at the first one that is missing or does not
 * parse. A layout row leads on to the sheets, images and fonts its node tree uses, a sheet to its
 * picture and a font to its page pictures. The checks return a Fault whose empty file name means
 * no fault, and callers pass the first filled one up, except for the sheets a screen adds itself.
 */
#include "game/app/ResourceCheck.h"

#include <array>
#include <cstring>
#include <set>

#include "engine/base/PlistReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/BMFont.h"
#include "engine/ui/LayoutLoader.h"

namespace {
using Fault = ResourceCheck::Fault;
using Names = std::set<std::string>;

struct EssentialFile {
    const char* file;
    // Sheets the screen adds before it loads the layout: its frames may come from them too.
    std::array<const char*, 2> addedSheets;
};

constexpr const char* kHeadSheets[] = {"ImgRes/English_Head.plist", "ImgRes/Chinese_Head.plist"};
// Rows are tried from the top, so their order decides which fault is named when there are several.
// An empty second part leaves both sheet pointers null, which checkLayout skips.
const EssentialFile kEssential[] = {
    {"UIFile/UILogo.csb", {}},
    {"UIFile/UIHead.csb", {kHeadSheets[0], kHeadSheets[1]}},
    {kHeadSheets[0], {}},
    {kHeadSheets[1], {}},
    {"UIFile/SelectRole.csb", {kHeadSheets[0], kHeadSheets[1]}},
    {"ImgRes/SelectRole.plist", {}},
    {"ImgRes/Dialog.plist", {}},
    {"font/fnt_mirabel1.fnt", {}},
};

bool endsWith(const std::string& text, const char* tail) {
    size_t n = std::strlen(tail);
    // The length test comes first because text.size() - n would wrap around for a text shorter
    // than the tail.
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool exists(const std::string& name) { return eng::FileUtils::getInstance()->isFileExist(name); }

// A picture is checked for its signature only: decoding them all would slow every launch.
Fault checkPicture(const std::string& name, const std::string& user) {
    std::vector<uint8_t> bytes;
    if (!eng::FileUtils::getInstance()->readFile(name, bytes)) return {name, "missing (" + user + " needs it)"};
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is tested before memcmp so that a file under eight bytes is not read past its end.
    if (bytes.size() < sizeof kPng || std::memcmp(bytes.data(), kPng, sizeof kPng) != 0)
        return {name, "not a PNG picture (" + user + " needs it)"};
    return {};
}

Fault readText(const std::string& name, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!eng::FileUtils::getInstance()->readFile(name, bytes)) return {name, "missing"};
    text.assign(bytes.begin(), bytes.end());
    return {};
}

// The sheet's frame names, and its picture checked.
Fault checkSheet(const std::string& sheet, Names* frames) {
    std::string text;
    if (Fault f = readText(sheet, text); !f.file.empty()) return f;
    eng::PlistValue root = eng::PlistReader::parse(text);
    const eng::PlistValue* list = root.find("frames");
    if (!list || !list->isDict() || list->keys().empty()) return {sheet, "not a sprite sheet index"};
    // The names go in before the picture is checked, so a sheet with a bad picture still supplies
    // its frames to checkLayout.
    if (frames) frames->insert(list->keys().begin(), list->keys().end());
    std::string picture = root["metadata"]["textureFileName"].asString();
    // Without a texture name the picture shares the sheet's path: ImgRes/Dialog.plist gives
    // ImgRes/Dialog.png. A given name is taken relative to the sheet's folder.
    picture = picture.empty() ? sheet.substr(0, sheet.rfind('.')) + ".png" : folderOf(sheet) + picture;
    return checkPicture(picture, sheet);
}

Fault checkFont(const std::string& font) {
    std::string text;
    if (Fault f = readText(font, text); !f.file.empty()) return f;
    eng::BMFont parsed;
    if (!parsed.parse(text, folderOf(font))) return {font, "not a bitmap font"};
    for (int page = 0; page < parsed.pageCount(); ++page)
        if (Fault f = checkPicture(parsed.pageFile(page), font); !f.file.empty()) return f;
    return {};
}

Fault checkNode(const eng::ui::NodeDesc& node, const Names& frames, const std::string& layout) {
    // A File image has to exist, though its content is not read; a Frame image has to be among the
    // names checkLayout gathered. Other sources pass unchecked.
    for (const eng::ui::ImageRef& image : node.images) {
        if (image.source == eng::ui::ImageRef::Source::File && !exists(image.name))
            return {image.name, "missing (" + layout + " shows it)"};
        if (image.source == eng::ui::ImageRef::Source::Frame && !frames.count(image.name))
            return {layout, "shows the sprite frame " + image.name + ", which no sheet it uses holds"};
    }
    if (endsWith(node.font, ".fnt"))
        if (Fault f = checkFont(node.font); !f.file.empty()) return f;
    for (const eng::ui::NodeDesc& child : node.children)
        if (Fault f = checkNode(child, frames, layout); !f.file.empty()) return f;
    return {};
}

Fault checkLayout(const EssentialFile& row) {
    if (!exists(row.file)) return {row.file, "missing"};
    eng::ui::LayoutFile desc;
    std::string fault;
    if (!eng::ui::LayoutLoader::check(row.file, desc, fault, eng::ui::LayoutLoader::Check::Syntax))
        return {row.file, "damaged: " + fault};
    // The sheets come before the nodes because checkNode can judge a frame only once the names
    // from all of them are in one set.
    Names frames;
    for (const std::string& sheet : desc.spriteSheets)
        if (Fault f = checkSheet(sheet, &frames); !f.file.empty()) return f;
    for (const char* sheet : row.addedSheets)
        if (sheet) checkSheet(sheet, &frames);  // a row of its own reports it
    return checkNode(desc.root, frames, row.file);
}

Fault check(const EssentialFile& row) {
    const std::string file = row.file;
    if (endsWith(file, ".csb")) return checkLayout(row);
    if (endsWith(file, ".plist")) return checkSheet(file, nullptr);
    // Whatever is neither .csb nor .plist is parsed as a bitmap font, so a row of a new kind needs
    // its own branch above.
    return checkFont(file);
}
}  // namespace

namespace ResourceCheck {
Fault firstFault() {
    for (const EssentialFile& row : kEssential)
        if (Fault f = check(row); !f.file.empty()) return f;
    return {};
}

std::vector<std::string> essentialFiles() {
    std::vector<std::string> out;
    for (const EssentialFile& row : kEssential) out.push_back(row.file);
    return out;
}
}  // namespace ResourceCheck
