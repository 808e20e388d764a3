/*
 * Checks names and writes whole files for the kit's caches, either at once or through the picture
 * loader's background writer, which is handed writeWhole as the function to run.
 */
#include "game/kit/ZenoKitFiles.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/kit/KitPictureLoader.h"

namespace kitfiles {
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

bool writeWhole(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        eng::log("can't write %s", path.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered bytes may first fail to reach the disk in fclose, so its result counts too. It
    // stands left of && so that the file is closed even after a short write.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

void writeWholeInBackground(const std::string& path, std::string text) {
    auto write = [](const std::string& to, const std::vector<char>& bytes) { return writeWhole(to, std::string(bytes.begin(), bytes.end())); };
    KitPictureLoader::getInstance().writeInBackground(path, std::vector<char>(text.begin(), text.end()), write, {});
}
}  // namespace kitfiles
