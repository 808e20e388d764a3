#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// The key-value settings store: one flat namespace of string keys. Every set that returns
// true is on disk before it returns: the whole (small) store is rewritten atomically (see
// DurableFile.h), so a kill or a power cut leaves either the previous or the new store,
// never a torn one. The file is always opened by its absolute path, never through the
// resource search path.
// Two kinds of unreadable store are told apart. A file whose bytes were read and found
// damaged is moved aside with a log line and the store starts empty. A file that could not
// be read at all (no free descriptor, no permission, an I/O error, a folder in its place) is
// left alone: the game plays on with first-run values in memory, sets return false and are
// held, and every later write first tries the read again; once it succeeds the file's values
// win and only keys it lacks are taken from memory. Either case is logged once.
// Main thread only.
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
    // Every key with its stored text.
    const std::map<std::string, std::string>& getValues() const { return values_; }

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

    // Many sets, one durable write: while a Batch is open, sets only change memory (and
    // return true); commit() or the destructor writes them all in one atomic replace.
    // Batches nest; the outermost one writes. A Batch must not outlive the store instance.
    class Batch {
    public:
        explicit Batch(UserDefault* store = UserDefault::getInstance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // True when the values are on disk (or, in an inner batch, held for the outer one).
        bool commit();

    private:
        UserDefault* store_;
        bool open_ = true;
    };

    // Sets that a frame building a screen makes without waiting for the disk: while one is
    // open, sets change memory only (and return true); the start of the next frame
    // (writeDeferredIfAny, from the director) writes them in one atomic replace. A flush()
    // or a batch's commit before that writes them too.
    class NextFrame {
    public:
        explicit NextFrame(UserDefault* store = UserDefault::getInstance());
        ~NextFrame();
        NextFrame(const NextFrame&) = delete;
        NextFrame& operator=(const NextFrame&) = delete;

    private:
        UserDefault* store_;
    };
    static void writeDeferredIfAny();
    bool hasDeferredWrite() const { return deferred_; }
    // Runs `acknowledge` once what was set so far has been written: at once when nothing is
    // held back, else right after the write a batch or a NextFrame holds back (as an
    // immediate set, after the attempt: a failed write stays in memory for the next one). What
    // tells of a change (a log line a tool counts) so never tells of one a kill can lose.
    void whenWritten(std::function<void()> acknowledge);

    // True when a store file exists that could not be read; writes are held in memory.
    bool isDiskUnread() const { return diskUnread_; }
    const std::string& getLastError() const { return lastError_; }
    const std::string& getStorePath() const { return path_; }

private:
    explicit UserDefault(std::string path);
    enum class ReadResult { Loaded, Missing, Damaged, Unreadable };
    ReadResult readStore(std::map<std::string, std::string>& out, std::string& reason);
    void load();
    bool retryRead();
    void moveAside(const std::string& reason);
    // Removes what an interrupted write left at the temporary path; a folder there is moved aside.
    void clearTemporary();
    bool store(const std::string& key, std::string text);
    bool save();
    bool writeFile();
    bool inBrokenDataFolder() const;

    std::string path_;
    std::map<std::string, std::string> values_;
    bool dirty_ = false;
    bool diskUnread_ = false;
    bool writeFailing_ = false;
    int batchDepth_ = 0;
    bool deferred_ = false;
    std::vector<std::function<void()>> acknowledgements_;
    std::string lastError_;
};

}  // namespace eng
