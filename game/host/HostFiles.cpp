/*
 * Does the file work behind the desktop host's calls: the event log, the saved pictures, the list
 * of installed apps and the search for the pictures folder. The functions share no state and find
 * everything by the paths they are given, apart from userPicturesDir(), which reads the
 * environment. Errors come back as false or a count rather than as exceptions from the file system
 * calls that take an error_code.
 */
#include "game/host/HostFiles.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/DurableFile.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace fs = std::filesystem;

namespace HostFiles {

bool appendEvent(const std::string& logPath, const std::string& name, const std::string& params, int value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Seconds since the system clock's epoch, with fractions.
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    writer.StartObject();
    writer.Key("name");
    // Passing the length and letting the writer escape quotes and line breaks keeps each event on
    // a single line, which the one-object-a-line format depends on.
    writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.Key("params");
    writer.String(params.c_str(), static_cast<rapidjson::SizeType>(params.size()));
    writer.Key("value");
    writer.Int(value);
    writer.Key("time");
    writer.Double(now);
    writer.EndObject();
    std::error_code ec;
    // A failure here is not checked on its own: the stream then cannot open the log, and the
    // return value reports that.
    fs::create_directories(fs::path(logPath).parent_path(), ec);
    std::ofstream out(logPath, std::ios::app);
    out << buffer.GetString() << '\n';
    return static_cast<bool>(out);
}

bool copyIntoFolder(const std::string& file, const std::string& folder) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    fs::create_directories(folder, ec);
    // A gallery keeps every photo: a name already taken gets a number ("GamePic_0-2.png").
    fs::path name = fs::path(file).filename();
    fs::path target = fs::path(folder) / name;
    // With "GamePic_0.png" taken, the next names tried are "GamePic_0-1.png", "GamePic_0-2.png"
    // and so on; the number goes before the extension so that the copy is still seen as a picture.
    for (int n = 1; fs::exists(target, ec) && n < 100000; ++n)
        target = fs::path(folder) / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
    std::string bytes;
    return eng::durable::readFile(file, bytes) == 0 && eng::durable::replaceFile(target.string(), bytes, nullptr);
}

int removeLeftoverPictureTemporaries(const std::string& folder) {
    // Asking for the temporary path of an empty name gives just the ending that picture writes
    // add, so this cleanup follows the naming in eng::durable.
    static const std::string kSuffix = ".png" + eng::durable::temporaryPathFor("");
    std::error_code ec;
    int removed = 0;
    // A missing or unreadable folder sets `ec` and ends the loop at once with 0 removed. A failed
    // remove() does not end it, since increment() sets `ec` anew before the next check.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
            it->is_regular_file(ec) && fs::remove(it->path(), ec))
            ++removed;
    }
    return removed;
}

bool listContains(const std::string& listPath, const std::string& packageId) {
    std::ifstream in(listPath);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // Compares the whole rest of the trimmed line, so an entry "com.a.bc" does not match
        // "com.a.b".
        if (line.compare(start, std::string::npos, packageId) == 0) return true;
    }
    return false;
}

std::string userPicturesDir() {
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : ".";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dirsFile = (config && *config ? std::string(config) : homeDir + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirsFile);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must begin the line, which also passes over entries commented out with '#'.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The file writes the home folder as a literal $HOME: "$HOME/Bilder" with HOME=/home/me
        // becomes /home/me/Bilder. The 5 is the length of "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = homeDir + value.substr(5);
        if (!value.empty()) return value;
    }
    return homeDir + "/Pictures";
}

}  // namespace HostFiles
