/*
 * Keeps settings as a map of text values in memory and writes the whole map to one store file when
 * something changes. Getters read only the map; setters pass through store() and save() to
 * writeFile(). Batch and NextFrame share the depth counter batchDepth_: while it is above zero,
 * save() only marks the map dirty, and flush() writes later. A store that exists but cannot be
 * read blocks writing until retryRead() has merged it.
 */
#include "engine/platform/UserDefault.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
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

// Shortest text that reads back to the same value, whatever the locale: 0.1f gives "0.1". to_chars
// adds no terminating NUL, so the length comes from res.ptr.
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
    // For an int, "12.5" stops at the dot, so ptr is short of end and the text is rejected. Empty
    // text and out-of-range numbers set ec.
    return res.ec == std::errc() && res.ptr == end;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Fixing the path once keeps the store in place if the working folder changes later. On error the
// path is used as given.
std::string absolutePath(std::string path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

// The name must be free because rename() would silently replace an existing file. A second file
// set aside within the same second gets "-1" appended, the next one "-2".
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

// Read only when getInstance() creates the object, so an existing instance keeps its path until
// reset().
void UserDefault::setStorePath(std::string path) { gPathOverride = std::move(path); }

std::string UserDefault::defaultStorePath() { return FileUtils::getInstance()->getWritablePath() + "settings.store"; }

UserDefault::UserDefault(std::string path) : path_(absolutePath(std::move(path))) { load(); }

// Assigns `out` only for Loaded; with any other result the caller's map is left untouched.
UserDefault::ReadResult UserDefault::readStore(std::map<std::string, std::string>& out, std::string& reason) {
    std::string bytes;
    if (int err = durable::readFile(path_, bytes)) {
        reason = std::strerror(err);
        // Below a missing folder or a file no store can exist yet.
        return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    auto decoded = settings::decode(bytes, reason);
    if (!decoded) return ReadResult::Damaged;
    out = std::move(*decoded);
    return ReadResult::Loaded;
}

void UserDefault::load() {
    clearTemporary();
    std::string reason;
    switch (readStore(values_, reason)) {
        case ReadResult::Loaded:
        case ReadResult::Missing:
            return;
        case ReadResult::Damaged:
            moveAside(reason);
            return;
        case ReadResult::Unreadable:
            // Makes save() go through retryRead() first, so a write cannot replace values that
            // were never read.
            diskUnread_ = true;
            log("UserDefault: cannot read settings store %s (%s); playing on with first-run values in memory, "
                "the file is left as it is",
                path_.c_str(), reason.c_str());
            return;
    }
}

// The file's values win over what this run set meanwhile: those were first-run values.
bool UserDefault::retryRead() {
    std::map<std::string, std::string> disk;
    std::string reason;
    ReadResult result = readStore(disk, reason);
    if (result == ReadResult::Unreadable) {
        lastError_ = "settings store not read yet: " + reason;
        return false;
    }
    // Here, as with a missing file, `disk` stays empty and the merge below keeps just the values
    // in memory.
    if (result == ReadResult::Damaged) moveAside(reason);
    // emplace() leaves existing keys alone: with level=7 on disk and level=1, sound=false in
    // memory, the result is level=7, sound=false.
    for (auto& [key, value] : values_) disk.emplace(key, value);
    values_ = std::move(disk);
    diskUnread_ = false;
    if (result == ReadResult::Loaded) log("UserDefault: settings store %s is readable again", path_.c_str());
    return true;
}

void UserDefault::clearTemporary() {
    const std::string tmp = durable::temporaryPathFor(path_);
    struct stat st;
    // lstat() looks at a link itself, not its target, so a link to a folder is removed below as a
    // plain entry.
    if (::lstat(tmp.c_str(), &st) != 0) return;
    // A temporary left by an interrupted write was never the store; the rename never happened.
    if (!S_ISDIR(st.st_mode)) {
        std::remove(tmp.c_str());
        return;
    }
    // A folder in its place (left by anything) would fail every write: set it aside, never delete it.
    std::string aside = asideName(tmp);
    if (std::rename(tmp.c_str(), aside.c_str()) == 0)
        log("UserDefault: %s is a folder, in the way of every write; moved aside to %s", tmp.c_str(), aside.c_str());
    else
        log("UserDefault: %s is a folder, in the way of every write, and could not be moved aside (%s)", tmp.c_str(),
            std::strerror(errno));
}

// If the rename fails, the file stays at path_, which is also where the next write goes.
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
    dirty_ = true;
    // True here means accepted, not written; dirty_ is already set, so the flush() that ends the
    // batch knows there is work.
    if (batchDepth_ > 0) return true;
    if (diskUnread_ && !retryRead()) return false;
    return writeFile();
}

// A folder that cannot be written fails every set: said once, and once more when it recovers.
bool UserDefault::writeFile() {
    std::string error;
    if (durable::replaceFile(path_, settings::encode(values_), &error)) {
        if (writeFailing_) log("UserDefault: settings store %s is written again", path_.c_str());
        dirty_ = false;
        writeFailing_ = false;
        lastError_.clear();
        return true;
    }
    // dirty_ stays set after a failure, so the next set tries the write again even if its value is
    // unchanged.
    lastError_ = error;
    if (!writeFailing_ && !inBrokenDataFolder()) {
        log("UserDefault: cannot write %s: %s; progress is kept in memory until a write succeeds", path_.c_str(),
            error.c_str());
    }
    // Set even when the log line was held back, so later failures stay quiet and the recovery is
    // still reported.
    writeFailing_ = true;
    return false;
}

// FileUtils has already said that the data folder holding the store cannot be made.
bool UserDefault::inBrokenDataFolder() const {
    const FileUtils* files = FileUtils::getInstance();
    if (!files->isWritablePathBroken()) return false;
    // The writable path ends with a slash, so parent_path() only strips that: "/a/b/" and
    // "/a/b/settings.store" both give "/a/b".
    return std::filesystem::path(path_).parent_path() == std::filesystem::path(files->getWritablePath()).parent_path();
}

bool UserDefault::store(const std::string& key, std::string text) {
    auto it = values_.find(key);
    // An unchanged value costs no write, unless an earlier change is still unsaved or the file is
    // still unread.
    if (it != values_.end() && it->second == text && !dirty_ && !diskUnread_) return true;
    values_[key] = std::move(text);
    return save();
}

UserDefault::Batch::Batch(UserDefault* store) : store_(store) { ++store_->batchDepth_; }

UserDefault::Batch::~Batch() { commit(); }

bool UserDefault::Batch::commit() {
    // Already committed, as when the destructor follows an explicit commit(): the depth must not
    // drop twice, so this only tells whether anything is unsaved.
    if (!open_) return !store_->dirty_;
    open_ = false;
    // With two nested batches the inner one takes the depth from 2 to 1 and returns true
    // unwritten; the outer one reaches 0 and flushes.
    if (--store_->batchDepth_ > 0) return true;
    return store_->flush();
}

UserDefault::NextFrame::NextFrame(UserDefault* store) : store_(store) { ++store_->batchDepth_; }

// Releases the hold without writing, so several of these in a row can share the one flush made by
// writeDeferredIfAny().
UserDefault::NextFrame::~NextFrame() {
    --store_->batchDepth_;
    store_->deferred_ = true;
}

void UserDefault::writeDeferredIfAny() {
    // Does not create an instance just to flush it. While a batch is open deferred_ stays set, so
    // a later call can still do the work.
    if (gInstance && gInstance->deferred_ && gInstance->batchDepth_ == 0) gInstance->flush();
}

void UserDefault::whenWritten(std::function<void()> acknowledge) {
    // Queued while changes are held back, and run by the first flush() outside a batch; with
    // nothing held it runs before this returns.
    if (batchDepth_ > 0 || deferred_) acknowledgements_.push_back(std::move(acknowledge));
    else acknowledge();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    // Text other than exactly "true" or "false", such as "1", counts as no value.
    return defaultValue;
}

// A float stored as 2 has the text "2" and reads back here as 2, while 2.5 yields the default.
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
    // Deleting an absent key succeeds without a write, under the same two exceptions as in
    // store().
    if (values_.erase(key) == 0 && !dirty_ && !diskUnread_) return true;
    return save();
}

bool UserDefault::flush() {
    const bool written = (!dirty_ && !diskUnread_) || save();
    if (batchDepth_ > 0) return written;  // held for the batch
    deferred_ = false;
    std::vector<std::function<void()>> acknowledgements;
    // Emptied before the calls, since an acknowledgement may itself call whenWritten() or flush();
    // appending to the vector being walked would invalidate the loop. With deferred_ already
    // cleared, such a nested whenWritten() runs at once unless a new hold was opened.
    acknowledgements.swap(acknowledgements_);
    for (auto& acknowledge : acknowledgements) acknowledge();
    return written;
}

}  // namespace eng
