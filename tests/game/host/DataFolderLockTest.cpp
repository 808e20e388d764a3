// One instance at a time on a data folder, told apart by process: each "other instance" here
// is a child process, as a second launch would be.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/TempDir.h"
#include "game/host/DataFolderLock.h"

namespace {
using LockOutcome = DataFolderLock::Outcome;

// What a child process gets when it tries the folder.
LockOutcome tryInChild(const std::string& folder) {
    pid_t pid = ::fork();
    if (pid == 0) {
        DataFolderLock lock;
        std::string error;
        ::_exit(static_cast<int>(lock.acquire(folder, error)));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return static_cast<LockOutcome>(WEXITSTATUS(status));
}

// A child that takes the folder, says so through the pipe, and holds it until it is killed.
pid_t holdInChild(const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        DataFolderLock lock;
        std::string error;
        char held = lock.acquire(folder, error) == LockOutcome::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 'n';
    if (::read(ready[0], &held, 1) != 1 || held != 'y') held = 'n';
    ::close(ready[0]);
    return held == 'y' ? pid : -1;
}
}  // namespace

TEST(DataFolderLock, OneProcessAtATimeOnAFolder) {
    TempDir dir, other;
    std::string error;
    {
        DataFolderLock lock;
        ASSERT_EQ(lock.acquire(dir.path(), error), LockOutcome::Held) << error;
        EXPECT_TRUE(std::filesystem::exists(dir / DataFolderLock::kFileName));
        EXPECT_EQ(tryInChild(dir.path()), LockOutcome::Taken);
        EXPECT_EQ(tryInChild(other.path()), LockOutcome::Held) << "another folder is another lock";
    }
    EXPECT_EQ(tryInChild(dir.path()), LockOutcome::Held) << "released when the holder lets go";
}

TEST(DataFolderLock, AKilledHolderLetsGo) {
    TempDir dir;
    pid_t holder = holdInChild(dir.path());
    ASSERT_GT(holder, 0);
    DataFolderLock lock;
    std::string error;
    EXPECT_EQ(lock.acquire(dir.path(), error), LockOutcome::Taken);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(lock.acquire(dir.path(), error), LockOutcome::Held) << error;
}

TEST(DataFolderLock, AFolderWithoutRoomForTheFileIsNoLock) {
    DataFolderLock lock;
    std::string error;
    EXPECT_EQ(lock.acquire("/nonexistent/mirabel-data", error), LockOutcome::Unavailable);
    EXPECT_NE(error.find("mirabel.lock"), std::string::npos) << error;
}
