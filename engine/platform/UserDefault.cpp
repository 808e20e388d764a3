#include "engine/platform/UserDefault.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <system_error>

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsFormat.h"

namespace eng {
namespace {
std::unique_ptr<UserDefault> gInstance;
std::string gPathOverride;

template <class T>
std::string numberText(T value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// A number read back must be the whole text, else the caller's default applies.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string asideName(const std::string& path) {
    std::string base = path + ".unreadable-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    for (int n = 1; fileExists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!gInstance) gInstance.reset(new UserDefault(gPathOverride.empty() ? defaultStorePath() : gPathOverride));
    return gInstance.get();
}

void UserDefault::reset() { gInstance.reset(); }

void UserDefault::setStorePath(std::string path) { gPathOverride = std::move(path); }

std::string UserDefault::defaultStorePath() { return FileUtils::getInstance()->getWritablePath() + "settings.store"; }

UserDefault::UserDefault(std::string path) : path_(std::move(path)) { load(); }

void UserDefault::load() {
    // A temporary left by an interrupted write was never the store; the rename never happened.
    std::remove(durable::temporaryPathFor(path_).c_str());
    if (!fileExists(path_)) return;
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->readFile(path_, bytes)) {
        moveAside("cannot be read");
        return;
    }
    std::string reason;
    auto decoded = settings::decode(std::string(bytes.begin(), bytes.end()), reason);
    if (!decoded) {
        moveAside(reason);
        return;
    }
    values_ = std::move(*decoded);
}

void UserDefault::moveAside(const std::string& reason) {
    std::string aside = asideName(path_);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        log("UserDefault: settings store %s is unreadable (%s); moved aside to %s, starting from first-run values",
            path_.c_str(), reason.c_str(), aside.c_str());
    } else {
        log("UserDefault: settings store %s is unreadable (%s) and could not be moved aside; starting from first-run values",
            path_.c_str(), reason.c_str());
    }
}

bool UserDefault::save() {
    std::string error;
    if (durable::replaceFile(path_, settings::encode(values_), &error)) {
        dirty_ = false;
        lastError_.clear();
        return true;
    }
    dirty_ = true;
    lastError_ = error;
    log("UserDefault: cannot write %s: %s", path_.c_str(), error.c_str());
    return false;
}

bool UserDefault::store(const std::string& key, std::string text) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == text && !dirty_) return true;
    values_[key] = std::move(text);
    return save();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    int v = 0;
    return it != values_.end() && parseNumber(it->second, v) ? v : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    float v = 0;
    return it != values_.end() && parseNumber(it->second, v) ? v : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    auto it = values_.find(key);
    double v = 0;
    return it != values_.end() && parseNumber(it->second, v) ? v : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) { return store(key, value ? "true" : "false"); }
bool UserDefault::setIntegerForKey(const std::string& key, int value) { return store(key, numberText(value)); }
bool UserDefault::setFloatForKey(const std::string& key, float value) { return store(key, numberText(value)); }
bool UserDefault::setDoubleForKey(const std::string& key, double value) { return store(key, numberText(value)); }
bool UserDefault::setStringForKey(const std::string& key, const std::string& value) { return store(key, value); }

bool UserDefault::deleteValueForKey(const std::string& key) {
    if (values_.erase(key) == 0 && !dirty_) return true;
    return save();
}

bool UserDefault::flush() { return !dirty_ || save(); }

}  // namespace eng
