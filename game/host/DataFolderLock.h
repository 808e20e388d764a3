#pragma once

#include <string>

// One instance at a time on a data folder: two would each write their own progress over the
// other's (a sticker bought in one gone when the other writes, a one-time reward paid twice).
// The lock is "mirabel.lock" in the folder, held with flock() while this object lives; the
// system lets go of it when the process ends, however it ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "mirabel.lock";

    enum class Outcome { Held, Taken, Unavailable };
    // Held: this process has the folder. Taken: another process has it. Unavailable: no lock
    // file could be opened there (`error` says why); the run goes on unlocked.
    Outcome acquire(const std::string& folder, std::string& error);

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    int fd_ = -1;
};
