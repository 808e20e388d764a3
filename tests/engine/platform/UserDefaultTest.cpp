/*
 * Tests the settings store against relaunches, damaged files, failing file calls, killed writers,
 * batches and deferred writes. The store is one shared instance: the fixture points it at a file
 * in a temporary folder, and a relaunch is played by dropping the instance and reading the file
 * again, after which tests must fetch the new pointer. Failures are injected through a
 * process-wide hook that receives the name of each file call; returning 0 lets the call go on, and
 * returning an errno value makes it fail with that error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro under AddressSanitizer while Clang answers through __has_feature. The Clang
// test is nested, since a preprocessor without __has_feature could not parse it as part of one
// condition.
#define MIRABEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRABEL_ASAN 1
#endif
#endif
#ifdef MIRABEL_ASAN
extern "C" void __sanitizer_purge_allocator(void);
#endif

#include "engine/base/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/TempDir.h"
#include "support/LogCapture.h"

using eng::UserDefault;

namespace {
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override {
        // Several hooks capture a test's locals by reference, and a failed ASSERT leaves the test
        // before its own clearing line. Clearing here keeps a dangling hook from being called
        // later.
        eng::durable::setFileCallHook(nullptr);
        UserDefault::reset();
        UserDefault::setStorePath("");
    }
    // Reopens the store from disk, as a new launch would.
    UserDefault* open() {
        // The instance must go before the path is set, so that getInstance() builds a new one that
        // loads this file.
        UserDefault::reset();
        UserDefault::setStorePath(path());
        return UserDefault::getInstance();
    }
    std::string path() const { return dir_ / "settings.store"; }
    // Finds what the store moved aside by the mark in the name. Folders count as well as files,
    // and the order is whatever the directory iterator gives.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path().string());
        return out;
    }
    TempDir dir_;
};
}  // namespace

TEST_F(UserDefaultTest, EveryTypeRoundTripsThroughARelaunch) {
    UserDefault* ud = UserDefault::getInstance();
    // No file exists yet, so these getters return the defaults they are handed.
    EXPECT_EQ(ud->getIntegerForKey("ColumnName_Gold", -1), -1);
    EXPECT_TRUE(ud->getBoolForKey("ColumnName_Music", true));
    EXPECT_EQ(ud->getStringForKey("current-version-codezd", "1.1.1"), "1.1.1");

    // Tab, newline, carriage return and backslash are what a line-based text format has to escape;
    // the last three bytes are a single UTF-8 character.
    const std::string awkward = "tab\tnew\nline\\ end\r \xe4\xb8\xad";
    ASSERT_TRUE(ud->setBoolForKey("b", true));
    ASSERT_TRUE(ud->setBoolForKey("b0", false));
    // The smallest int has no positive counterpart, so a reader that parsed the digits first and
    // negated afterwards would overflow.
    ASSERT_TRUE(ud->setIntegerForKey("i", std::numeric_limits<int>::min()));
    ASSERT_TRUE(ud->setIntegerForKey("zero", 0));
    // Neither 0.1f nor 1/3 is a short decimal, and both are compared exactly below. Decimal text
    // needs up to 9 significant digits for a float and 17 for a double to give the same value
    // back.
    ASSERT_TRUE(ud->setFloatForKey("f", 0.1f));
    ASSERT_TRUE(ud->setDoubleForKey("d", 1.0 / 3.0));
    ASSERT_TRUE(ud->setStringForKey("s", awkward));
    ASSERT_TRUE(ud->setStringForKey("key with\ttab", ""));
    ASSERT_TRUE(ud->flush());

    ud = open();
    // Each default differs from the stored value, so a lost key cannot pass for a good one: "b0"
    // holds false and is asked for with true, "zero" holds 0 and is asked for with -1.
    EXPECT_TRUE(ud->getBoolForKey("b", false));
    EXPECT_FALSE(ud->getBoolForKey("b0", true));
    EXPECT_EQ(ud->getIntegerForKey("i", 7), std::numeric_limits<int>::min());
    EXPECT_EQ(ud->getIntegerForKey("zero", -1), 0);
    EXPECT_EQ(ud->getFloatForKey("f", 0), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("d", 0), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("s", "x"), awkward);
    EXPECT_TRUE(ud->hasKey("key with\ttab"));
    EXPECT_EQ(ud->getStringForKey("key with\ttab", "x"), "");
    // A value of another type is not guessed at: the caller's default comes back.
    EXPECT_EQ(ud->getIntegerForKey("s", 5), 5);
    EXPECT_TRUE(ud->getBoolForKey("i", true));

    ASSERT_TRUE(ud->deleteValueForKey("b"));
    EXPECT_TRUE(open()->getBoolForKey("b", true));
    // The deleted value and the default above are both true, so it is this check that proves the
    // key is gone from the file.
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("b"));
}

TEST_F(UserDefaultTest, UnreadableStoreIsMovedAsideNotWiped) {
    std::string good;
    {
        UserDefault* ud = UserDefault::getInstance();
        ud->setIntegerForKey("ColumnName_Gold", 250);
        ud->setStringForKey("name", "value");
        good = readText(path());
    }
    std::string flipped = good;
    // Changes one bit near the end and keeps the length, so the damage shows in the content alone.
    flipped[flipped.size() - 3] ^= 0x20;
    // Nothing is salvaged from a damaged store. The last entry holds the whole good text plus one
    // more line, yet gold must read as the default -1 and not as 250.
    const std::string damaged[] = {
        "not a settings file at all",
        good.substr(0, good.size() / 2),
        flipped,
        "",
        good + "extra\tline\n",
    };
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the old sink has to be back in place before this
    // test ends.
    auto oldSink = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    eng::setLogQuiet(true);
    for (const std::string& text : damaged) {
        // Files set aside for the previous input are removed, so that the count of one below
        // belongs to this input.
        for (auto& f : asideFiles()) std::filesystem::remove(f);
        dir_.write("settings.store", text);
        lines.clear();
        UserDefault* ud = open();
        EXPECT_EQ(ud->getIntegerForKey("ColumnName_Gold", -1), -1) << text;
        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u) << text;
        // What was set aside must be the damaged file byte for byte, so that it can still be
        // examined or repaired.
        EXPECT_EQ(readText(aside[0]), text);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("moved aside"), std::string::npos) << lines[0];
        // The next write starts a new, readable store.
        ASSERT_TRUE(ud->setIntegerForKey("ColumnName_Gold", 0));
        // Reading 0 and not -1 shows that the value came from the new file.
        EXPECT_EQ(open()->getIntegerForKey("ColumnName_Gold", -1), 0);
    }
    eng::setLogQuiet(false);
    eng::setLogSink(oldSink);
}

// Fails the k-th file call of one write with ENOSPC or EIO, for every k the write makes.
TEST_F(UserDefaultTest, FailedFileCallLeavesTheOldStoreWholeAndIsReported) {
    eng::setLogQuiet(true);
    UserDefault* ud = UserDefault::getInstance();
    ASSERT_TRUE(ud->setIntegerForKey("gold", 100));
    const std::string before = readText(path());

    std::vector<std::string> sequence;
    // A recording pass: every call succeeds and its name is noted. The set and the delete are one
    // write each with the same calls, so 12 recorded names would mean 6 per write.
    eng::durable::setFileCallHook([&](const char* call) { sequence.push_back(call); return 0; });
    ASSERT_TRUE(ud->setIntegerForKey("probe", 1));
    // Deleting the probe also brings the file back to the content held in "before", which the loop
    // compares against.
    ASSERT_TRUE(ud->deleteValueForKey("probe"));
    eng::durable::setFileCallHook(nullptr);
    const int callsPerWrite = static_cast<int>(sequence.size() / 2);
    // Without a rename, find() returns the end, the index equals the full sequence length and the
    // ASSERT below stops the test.
    const int renameAt = static_cast<int>(std::find(sequence.begin(), sequence.end(), "rename") - sequence.begin());
    ASSERT_LT(renameAt, callsPerWrite);

    for (int err : {ENOSPC, EIO}) {
        for (int k = 0; k < callsPerWrite; ++k) {
            int n = 0;
            // Only the call with index k fails. For k = 2 the first two calls pass, the third
            // returns the error, and later ones, such as those of a cleanup, pass again.
            eng::durable::setFileCallHook([&](const char*) { return n++ == k ? err : 0; });
            EXPECT_FALSE(ud->setIntegerForKey("gold", 40)) << "call " << k;
            // A failed "opendir" is looked for as "open" in the message; the other calls are
            // looked for under their own name.
            EXPECT_NE(ud->getLastError().find(sequence[k] == "opendir" ? "open" : sequence[k]), std::string::npos)
                << ud->getLastError();
            EXPECT_NE(ud->getLastError().find(std::strerror(err)), std::string::npos) << ud->getLastError();
            eng::durable::setFileCallHook(nullptr);
            // A failed write must not leave its temporary file behind, whichever call broke it.
            EXPECT_FALSE(std::filesystem::exists(eng::durable::temporaryPathFor(path())));
            // Before the rename the old file is untouched; after it the new one is whole.
            if (k <= renameAt) {
                // The failing rename itself is included, because the hook stops it before the old
                // file is replaced.
                EXPECT_EQ(readText(path()), before) << "failed " << sequence[k];
            }
            // A false result speaks of the disk only: the new value is still held in memory.
            EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("gold", -1), 40);

            // The value the failed write kept in memory reaches the disk with the next flush.
            ASSERT_TRUE(ud->flush());
            EXPECT_EQ(open()->getIntegerForKey("gold", -1), 40);
            EXPECT_TRUE(asideFiles().empty());
            // open() has replaced the instance, so the earlier pointer must not be used again.
            ud = UserDefault::getInstance();
            ASSERT_TRUE(ud->setIntegerForKey("gold", 100));
            // Equal values must give equal bytes; the comparison with "before" in the next round
            // depends on it.
            ASSERT_EQ(readText(path()), before);
        }
    }
    eng::setLogQuiet(false);
}

namespace {
// Keys 0, 3, 6 and 9 are stored as strings and the other eight as integers, so both kinds go
// through the kills.
constexpr int kKeys = 12;

// The writer child: sets increasing values and reports each one after its set returned.
[[noreturn]] void runWriter(const std::string& path, int ackFd, uint32_t seed, int cycle) {
    // The forked child inherits the parent's instance, which has to be dropped before the child
    // opens the store for itself.
    UserDefault::reset();
    UserDefault::setStorePath(path);
    UserDefault* ud = UserDefault::getInstance();
    std::mt19937 rng(seed);
    for (int i = 0; i < 100000; ++i) {
        int key = static_cast<int>(rng() % kKeys);
        // Values rise within a cycle and from one cycle to the next, since i stays below 100000:
        // cycle 3 with i = 7 gives 300007. The largest is 99999999, which fits an int.
        int value = cycle * 100000 + i;
        bool ok = (key % 3 == 0) ? ud->setStringForKey("s" + std::to_string(key), std::to_string(value))
                                 : ud->setIntegerForKey("k" + std::to_string(key), value);
        // _exit() skips the exit handlers and buffered output inherited from the test process. The
        // codes tell the parent what broke: 3 for a failed set, 4 for a failed acknowledgement.
        if (!ok) _exit(3);
        // Sent only after the set has returned. Two ints are far below PIPE_BUF, so the pipe takes
        // them whole and a kill cannot leave half a record.
        int ack[2] = {key, value};
        if (write(ackFd, ack, sizeof ack) != sizeof ack) _exit(4);
    }
    _exit(0);
}

// Must follow the writer's naming: key 3 is the text under "s3", key 4 the integer under "k4". A
// key not yet written gives -1, the same as its starting value in acked.
int storedValue(UserDefault* ud, int key) {
    if (key % 3 == 0) return std::stoi(ud->getStringForKey("s" + std::to_string(key), "-1"));
    return ud->getIntegerForKey("k" + std::to_string(key), -1);
}
}  // namespace

// kill -9 at random moments: every acknowledged value survives and the store always opens.
// The store sits on tmpfs when there is one, so a thousand runs of the real write path
// (fsync included) stay fast; kill -9 cannot observe fsync anyway (see the test above).
TEST_F(UserDefaultTest, SurvivesAThousandKillsAtRandomMoments) {
#ifdef MIRABEL_ASAN
    // Freed memory the sanitizer still holds makes every fork copy more page tables.
    __sanitizer_purge_allocator();
#endif
    TempDir shm(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : nullptr);
    const std::string store = shm / "settings.store";
    // A fixed seed repeats the same keys, waits and spin counts on every run; the exact moment of
    // each kill still varies with the machine.
    std::mt19937 rng(20240611u);
    // Kept across cycles, as the store is, so every cycle also checks values acknowledged in
    // earlier ones.
    std::vector<int> acked(kKeys, -1);
    int aborted = 0;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        uint32_t seed = rng();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(store, fds[1], seed, cycle);
        }
        // The parent must give up its copy of the write end. While it is open, reading the drained
        // pipe would block forever instead of reporting the end after the child's death.
        close(fds[1]);
        // Let a random number of writes through, then kill at a random moment of the next ones.
        int waitFor = static_cast<int>(rng() % 8);
        int ack[2];
        for (int i = 0; i < waitFor && read(fds[0], ack, sizeof ack) == sizeof ack; ++i) acked[ack[0]] = ack[1];
        // The empty asm with a memory clobber keeps the compiler from removing a loop that has no
        // other effect.
        for (unsigned spin = rng() % 40000; spin > 0; --spin) asm volatile("" ::: "memory");
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child is reaped nothing more can enter the pipe, so the drain below collects
        // every remaining acknowledgement and then meets the end of the pipe.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
        while (read(fds[0], ack, sizeof ack) == sizeof ack) acked[ack[0]] = ack[1];
        close(fds[0]);

        // A leftover temporary shows that the kill hit a write before its rename. This depends on
        // timing, so the number is recorded as a property and not asserted.
        if (std::filesystem::exists(eng::durable::temporaryPathFor(store))) ++aborted;
        UserDefault::reset();
        UserDefault::setStorePath(store);
        UserDefault* ud = UserDefault::getInstance();
        // Greater is allowed because the kill can fall between a finished set and its
        // acknowledgement. With 300007 acknowledged, a stored 300009 is fine, while 200050 would
        // mean a lost write.
        for (int k = 0; k < kKeys; ++k) ASSERT_GE(storedValue(ud, k), acked[k]) << "cycle " << cycle << " key " << k;
        for (auto& e : std::filesystem::directory_iterator(shm.path()))
            ASSERT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos) << "cycle " << cycle;
    }
    // The folder object is destroyed at the end of this body, before TearDown runs, so the
    // instance pointing into it goes first.
    UserDefault::reset();
    RecordProperty("kills_during_write", aborted);
}

using testsupport::LogCapture;

// A store that could not be read (as opposed to one read and found damaged) is never moved
// aside or overwritten: the run plays on in memory and the file's values come back later.
TEST_F(UserDefaultTest, TransientReadFailureKeepsTheStoreOnDisk) {
    struct Case { const char* call; int err; };
    // Three cases fail while opening the file, and the last one fails after it was opened.
    const Case cases[] = {{"read-open", EMFILE}, {"read-open", EACCES}, {"read-open", EIO}, {"read", EIO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::strerror(c.err));
        {
            UserDefault* ud = open();
            ASSERT_TRUE(ud->setIntegerForKey("ColumnName_Gold", 250));
            ASSERT_TRUE(ud->setBoolForKey("ColumnName_Stage3", true));
        }
        const std::string before = readText(path());
        LogCapture log;
        // Fails every call of the given name until the hook is cleared, so each later attempt to
        // read the store fails too.
        eng::durable::setFileCallHook([&](const char* call) { return std::strcmp(call, c.call) == 0 ? c.err : 0; });
        UserDefault* ud = open();
        EXPECT_TRUE(ud->isDiskUnread());
        EXPECT_EQ(ud->getIntegerForKey("ColumnName_Gold", -1), -1);
        // These sets return false because nothing may be written over a store whose content is
        // unknown, but the values are held in memory, as the read of 0 below shows.
        EXPECT_FALSE(ud->setIntegerForKey("ColumnName_Gold", 0));
        EXPECT_FALSE(ud->setStringForKey("first-run-only", "x"));
        EXPECT_FALSE(ud->flush());
        EXPECT_EQ(ud->getIntegerForKey("ColumnName_Gold", -1), 0);
        EXPECT_EQ(readText(path()), before);
        EXPECT_TRUE(asideFiles().empty());
        // The open, both sets and the flush ran into the same failure, yet it is logged once.
        EXPECT_EQ(log.count(std::strerror(c.err)), 1);

        // The read works again: the stored progress wins, keys it lacked are added.
        eng::durable::setFileCallHook(nullptr);
        // This set merges memory with the file. Gold is 0 in memory and 250 on disk, so 250 stays;
        // "first-run-only" and the music flag are missing on disk, so they are added.
        ASSERT_TRUE(ud->setBoolForKey("ColumnName_Music", false));
        ud = open();
        EXPECT_EQ(ud->getIntegerForKey("ColumnName_Gold", -1), 250);
        EXPECT_TRUE(ud->getBoolForKey("ColumnName_Stage3", false));
        EXPECT_EQ(ud->getStringForKey("first-run-only"), "x");
        EXPECT_FALSE(ud->getBoolForKey("ColumnName_Music", true));
        // The next case needs a store without "first-run-only", or it would no longer show that a
        // missing key is added.
        std::filesystem::remove(path());
    }
}

TEST_F(UserDefaultTest, FolderInPlaceOfTheStoreIsNotACrash) {
    // The store's own path becomes a folder with content. That counts as unread and not as
    // damaged, so it stays in place and the values live in memory.
    std::filesystem::create_directories(path() + "/inner");
    LogCapture log;
    UserDefault* ud = open();
    EXPECT_TRUE(ud->isDiskUnread());
    EXPECT_FALSE(ud->setIntegerForKey("ColumnName_Gold", 5));
    EXPECT_EQ(ud->getIntegerForKey("ColumnName_Gold", -1), 5);
    EXPECT_TRUE(std::filesystem::is_directory(path() + "/inner"));
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(log.count("cannot read settings store"), 1);
}

// Anything can leave a folder where the store's temporary goes: the writes go on, its
// content is kept aside.
TEST_F(UserDefaultTest, FolderInPlaceOfTheTemporaryIsSetAside) {
    ASSERT_TRUE(UserDefault::getInstance()->setIntegerForKey("ColumnName_Gold", 7));
    // The inner folder makes the temporary's path a non-empty directory, which neither unlink nor
    // rmdir can remove and a file cannot be renamed over.
    std::filesystem::create_directories(eng::durable::temporaryPathFor(path()) + "/inner");
    LogCapture log;
    UserDefault* ud = open();
    EXPECT_EQ(ud->getIntegerForKey("ColumnName_Gold", -1), 7);
    EXPECT_TRUE(ud->setIntegerForKey("ColumnName_Gold", 8)) << ud->getLastError();
    EXPECT_EQ(open()->getIntegerForKey("ColumnName_Gold", -1), 8);
    // The folder carries the same ".unreadable-" mark as a damaged store, and its content is
    // intact.
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(asideFiles()[0] + "/inner"));
    EXPECT_EQ(log.count("moved aside"), 1);
}

// A relative store path means the same file for the whole run, whatever the working folder
// or the resource search path say later.
TEST_F(UserDefaultTest, RelativeStorePathIsTheSameFileOnEveryLaunch) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    UserDefault::reset();
    // The path is given while the working folder is the temporary one, and getStorePath() must
    // already return it in full.
    UserDefault::setStorePath("rel/settings.store");
    std::filesystem::create_directories("rel");
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getStorePath(), dir_ / "rel/settings.store");
    ASSERT_TRUE(ud->setIntegerForKey("ColumnName_Gold", 42));
    UserDefault::reset();
    // The path is not set again after the reset: it belongs to the class and outlives the
    // instance.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ColumnName_Gold", -1), 42);
    // The working folder changes in the middle of the run, so the set of 43 reaches the same file
    // only if the path was resolved earlier.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(UserDefault::getInstance()->setIntegerForKey("ColumnName_Gold", 43));
    EXPECT_EQ(readText(dir_ / "rel/settings.store"), readText(UserDefault::getInstance()->getStorePath()));
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(UserDefaultTest, BatchWritesManyKeysInOneReplace) {
    UserDefault* ud = UserDefault::getInstance();
    ASSERT_TRUE(ud->setIntegerForKey("kept", 1));
    const std::string before = readText(path());
    int renames = 0;
    // Each write of the store ends in one rename, so counting renames counts the writes.
    eng::durable::setFileCallHook([&](const char* call) { renames += std::strcmp(call, "rename") == 0; return 0; });
    {
        UserDefault::Batch outer(ud);
        for (int k = 0; k < 50; ++k) EXPECT_TRUE(ud->setIntegerForKey("k" + std::to_string(k), k));
        {
            UserDefault::Batch inner(ud);
            EXPECT_TRUE(ud->setStringForKey("inner", "v"));
            // An inner commit reports success without writing; the outermost batch decides when
            // the file is replaced, so the count is still 0 below.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(ud->deleteValueForKey("kept"));
        EXPECT_EQ(readText(path()), before);
        EXPECT_EQ(renames, 0);
        // One rename carries the 50 sets, the inner set and the deletion together.
        EXPECT_TRUE(outer.commit());
        EXPECT_EQ(renames, 1);
    }
    // After a commit, the end of the batch has nothing left to write.
    EXPECT_EQ(renames, 1);
    // Outside a batch each set is on disk when it returns.
    ASSERT_TRUE(ud->setIntegerForKey("after", 7));
    EXPECT_EQ(renames, 2);
    eng::durable::setFileCallHook(nullptr);
    ud = open();
    EXPECT_EQ(ud->getIntegerForKey("k49", -1), 49);
    EXPECT_EQ(ud->getStringForKey("inner"), "v");
    EXPECT_FALSE(ud->hasKey("kept"));
    EXPECT_EQ(ud->getIntegerForKey("after", -1), 7);
}

TEST_F(UserDefaultTest, FailedBatchIsReportedAndKeptForTheNextWrite) {
    UserDefault* ud = UserDefault::getInstance();
    LogCapture log;
    // The match is on the exact name: "open" belongs to the write, while reading the store reports
    // "read-open".
    eng::durable::setFileCallHook([](const char* call) { return std::strcmp(call, "open") == 0 ? ENOSPC : 0; });
    {
        UserDefault::Batch batch(ud);
        ud->setIntegerForKey("a", 1);
        ud->setIntegerForKey("b", 2);
        EXPECT_FALSE(batch.commit());
    }
    // The hook is cleared only after the batch is gone, so it is the flush that brings the values
    // to disk.
    eng::durable::setFileCallHook(nullptr);
    ASSERT_TRUE(ud->flush());
    ud = open();
    // The sum is 1 + 2 = 3 only if both keys arrived; losing "a" would give 1 and losing "b" would
    // give 0.
    EXPECT_EQ(ud->getIntegerForKey("a", -1) + ud->getIntegerForKey("b", -1), 3);
}

// An unwritable data folder is said once, not once per set; the run keeps its values.
TEST_F(UserDefaultTest, UnwritableFolderIsReportedOnce) {
    UserDefault* ud = UserDefault::getInstance();
    LogCapture log;
    eng::durable::setFileCallHook([](const char* call) { return std::strcmp(call, "open") == 0 ? EROFS : 0; });
    for (int k = 0; k < 52; ++k) EXPECT_FALSE(ud->setIntegerForKey("k" + std::to_string(k), k));
    EXPECT_EQ(ud->getIntegerForKey("k51", -1), 51);
    EXPECT_EQ(log.count("UserDefault"), 1);
    EXPECT_EQ(log.count(std::strerror(EROFS)), 1);
    eng::durable::setFileCallHook(nullptr);
    // The first write that works carries the whole store, so the 52 earlier values reach the disk
    // with this one key.
    ASSERT_TRUE(ud->setIntegerForKey("late", 1));
    EXPECT_EQ(open()->getIntegerForKey("k51", -1), 51);
    EXPECT_EQ(log.count("written again"), 1);
}

// Sets under a NextFrame stay in memory until the next frame starts (or a flush); what is
// acknowledged meanwhile is told only after the write, and an immediate set still writes at once.
TEST_F(UserDefaultTest, NextFrameWritesAtTheNextFrameAndAcknowledgesAfter) {
    UserDefault* ud = UserDefault::getInstance();
    auto onDisk = [this](const std::string& key) { return open()->hasKey(key); };  // reopens the store
    for (bool byFlush : {false, true}) {
        SCOPED_TRACE(byFlush ? "flush" : "next frame");
        ud = open();
        const std::string key = byFlush ? "flushed" : "framed";
        bool acknowledged = false, wasOnDisk = false;
        {
            // Leaving this scope does not write: the deferred write is still pending afterwards.
            UserDefault::NextFrame later(ud);
            EXPECT_TRUE(ud->setIntegerForKey(key, 7));
            // The callback reads the file directly, because open() would replace the instance that
            // is calling it. Finding the key there proves that the write came before the
            // acknowledgement.
            ud->whenWritten([&] {
                acknowledged = true;
                std::ifstream in(path());
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                wasOnDisk = text.find(key) != std::string::npos;
            });
        }
        EXPECT_TRUE(ud->hasDeferredWrite());
        EXPECT_EQ(ud->getIntegerForKey(key), 7);
        EXPECT_FALSE(acknowledged);
        if (byFlush) EXPECT_TRUE(ud->flush());
        else UserDefault::writeDeferredIfAny();
        EXPECT_TRUE(acknowledged);
        EXPECT_TRUE(wasOnDisk);
        EXPECT_FALSE(ud->hasDeferredWrite());
        // Must come last in the round, since it replaces the instance behind ud; the next round
        // fetches a new one.
        EXPECT_TRUE(onDisk(key));
    }
    // Nothing held back: acknowledged at once, after the set's own write.
    ud = open();
    ASSERT_TRUE(ud->setIntegerForKey("now", 1));
    bool now = false;
    ud->whenWritten([&] { now = true; });
    EXPECT_TRUE(now);
}
