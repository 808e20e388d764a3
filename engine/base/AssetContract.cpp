/*
 * Checks that the assets named in code exist under a resource root. Each AssetList registers its
 * names, with their place in the source, in one global registry as it is constructed. verify later
 * walks that registry, looks up plain files on disk, and looks up frames and nodes in the name
 * sets that ContainerCache reads from sheets and layouts. Problems come back as text lines, so an
 * empty result means every declared name was found.
 */
#include "engine/base/AssetContract.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "engine/base/PlistReader.h"

namespace eng {

namespace {

// Binary mode keeps the bytes as they are. An empty file still counts as read; only one that can't
// be opened gives false.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

using NameSet = std::set<std::string>;

// Frame names of a sheet; false when the file is missing or is not a sheet.
bool sheetFrames(const std::string& path, NameSet& out) {
    std::string text;
    if (!readWholeFile(path, text)) return false;
    PlistValue root = PlistReader::parse(text);
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) return false;
    out.insert(frames->keys().begin(), frames->keys().end());
    return true;
}

// Gathers names from the whole tree into one set, so nesting is lost and repeated names merge. The
// root has depth 0; nodes deeper than 256 are passed over, and a name found only there would be
// reported missing.
void collectNodeNames(const rapidjson::Value& node, NameSet& out, int depth) {
    // Layout files are checked for depth when they are loaded; this walk only needs a stop.
    if (!node.IsObject() || depth > 256) return;
    auto name = node.FindMember("name");
    if (name != node.MemberEnd() && name->value.IsString()) out.insert(name->value.GetString());
    auto children = node.FindMember("children");
    if (children == node.MemberEnd() || !children->value.IsArray()) return;
    for (const auto& child : children->value.GetArray()) collectNodeNames(child, out, depth + 1);
}

// Node names of a layout (a JSON tree of nodes with "name" and "children").
bool layoutNodes(const std::string& path, NameSet& out) {
    std::string text;
    if (!readWholeFile(path, text)) return false;
    rapidjson::Document doc;
    // The iterative parser doesn't recurse, so deeply nested input can't exhaust the stack before
    // the depth stop in collectNodeNames applies.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    collectNodeNames(doc, out, 0);
    return true;
}

bool fileExists(const std::string& root, const std::string& name) {
    namespace fs = std::filesystem;
    // With an error code the checks return false instead of throwing, so an unreadable path simply
    // counts as missing. The name is tried under the root first, then under ImgRes.
    std::error_code error;
    return fs::is_regular_file(fs::path(root) / name, error) || fs::is_regular_file(fs::path(root) / "ImgRes" / name, error);
}

std::string origin(const AssetDeclaration& d) {
    return " (declared at " + d.sourceFile + ":" + std::to_string(d.sourceLine) + ")";
}

// Reads each sheet or layout once, however many declarations name it.
class ContainerCache {
public:
    explicit ContainerCache(std::string root) : root_(std::move(root)) {}

    // Null means the container couldn't be read, while an empty set means it was read and holds no
    // names. The pointer stays valid as long as the cache, since map entries don't move when
    // others are added.
    const NameSet* names(AssetKind kind, const std::string& container) {
        // The kind is part of the key because the same path would be parsed differently as a sheet
        // and as a layout.
        auto key = std::make_pair(kind, container);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            NameSet names;
            std::string path = (std::filesystem::path(root_) / container).string();
            bool ok = kind == AssetKind::Frame ? sheetFrames(path, names) : layoutNodes(path, names);
            // Failures are stored too, as nullopt, so a broken container isn't read again for each
            // declaration.
            it = cache_.emplace(key, ok ? std::optional<NameSet>(std::move(names)) : std::nullopt).first;
        }
        return it->second ? &*it->second : nullptr;
    }

private:
    std::string root_;
    std::map<std::pair<AssetKind, std::string>, std::optional<NameSet>> cache_;
};

}  // namespace

AssetContract& AssetContract::registry() {
    // Created on first call, so an AssetList that is a global in another source file can register
    // before main, whatever the initialisation order.
    static AssetContract instance;
    return instance;
}

void AssetContract::add(AssetDeclaration declaration) { declarations_.push_back(std::move(declaration)); }

// Lines follow the order of declaration, and a name declared twice is reported twice, each with
// its own origin.
std::vector<std::string> AssetContract::verify(const std::string& resourceRoot) const {
    std::vector<std::string> missing;
    ContainerCache containers(resourceRoot);
    for (const auto& d : declarations_) {
        if (d.kind == AssetKind::File) {
            for (const auto& name : d.names)
                if (!fileExists(resourceRoot, name)) missing.push_back("missing file " + name + origin(d));
            continue;
        }
        const char* what = d.kind == AssetKind::Frame ? "frame" : "node";
        const NameSet* present = containers.names(d.kind, d.container);
        // An unreadable container gives one line per declaration rather than one for each name in
        // it.
        if (!present) {
            missing.push_back(std::string(d.kind == AssetKind::Frame ? "missing or unreadable sheet "
                                                                     : "missing or unreadable layout ") +
                              d.container + origin(d));
            continue;
        }
        for (const auto& name : d.names)
            if (!present->count(name)) missing.push_back(d.container + ": missing " + what + " " + name + origin(d));
    }
    return missing;
}

AssetList::AssetList(AssetKind kind, const char* container, std::initializer_list<const char*> names,
                     const char* sourceFile, int sourceLine)
    : container_(container) {
    for (const char* name : names) names_.emplace_back(name);
    // names_ is copied, not moved: the list keeps its own names for its user while the registry
    // holds a separate set.
    AssetContract::registry().add({kind, container_, names_, sourceFile, sourceLine});
}

AssetList::AssetList(AssetKind kind, const char* container, const char* pattern, int first, int last,
                     const char* sourceFile, int sourceLine)
    : container_(container), names_(expandAssetPattern(pattern, first, last)) {
    AssetContract::registry().add({kind, container_, names_, sourceFile, sourceLine});
}

// Both ends are included: "btn_%d.png" from 1 to 3 gives btn_1.png, btn_2.png and btn_3.png. Only
// the first %d is replaced, and numbers aren't padded; a form such as %02d isn't recognised.
// Without %d the text itself is the only name, and first above last gives none.
std::vector<std::string> expandAssetPattern(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    std::string text(pattern);
    auto at = text.find("%d");
    if (at == std::string::npos) return {text};
    for (int n = first; n <= last; ++n) names.push_back(text.substr(0, at) + std::to_string(n) + text.substr(at + 2));
    return names;
}

}  // namespace eng
