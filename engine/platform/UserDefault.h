#pragma once

#include <map>
#include <string>

namespace eng {

// The key-value settings store: one flat namespace of string keys. Every set that returns
// true is on disk before it returns: the whole (small) store is rewritten atomically (see
// DurableFile.h), so a kill or a power cut leaves either the previous or the new store,
// never a torn one. A store file that cannot be read is moved aside with a log line and the
// store starts empty. Main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the instance without writing; the next getInstance() reloads from disk.
    static void reset();
    // Store file used from the next getInstance() on; empty restores the default
    // (<writable path>/settings.store). Tests point it into a fresh folder.
    static void setStorePath(std::string path);
    static std::string defaultStorePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    // False (with a log line and getLastError()) when the store could not be written; the
    // value is kept in memory and the next set or flush() writes it again.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool deleteValueForKey(const std::string& key);

    // Writes anything a failed set left unwritten; true when the disk holds every value.
    bool flush();
    const std::string& getLastError() const { return lastError_; }
    const std::string& getStorePath() const { return path_; }

private:
    explicit UserDefault(std::string path);
    void load();
    void moveAside(const std::string& reason);
    bool store(const std::string& key, std::string text);
    bool save();

    std::string path_;
    std::map<std::string, std::string> values_;
    bool dirty_ = false;
    std::string lastError_;
};

}  // namespace eng
