/*
 * Runs the asset updater against a local HTTP server and checks what it leaves on disk, which
 * version it reports and which outcome reaches its delegate. A typical test installs version
 * 1.2.0, publishes a signed manifest and a package, runs one update and compares the storage
 * folder with a snapshot taken earlier. The work is waited for first, and its callbacks are then
 * delivered by pumping the scheduler on the test's thread. Failures come from server faults,
 * altered packages, or a hook that makes chosen file calls fail or kills a child process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/AssetUpdateManager.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/RequestGate.h"
#include "engine/platform/TempDir.h"
#include "engine/platform/UpdateManifest.h"
#include "engine/scene/Scheduler.h"
#include "support/TestHttpServer.h"
#include "support/ZipBuilder.h"

namespace fs = std::filesystem;
using eng::AssetUpdateError;
using eng::AssetUpdateManager;
using testsupport::ZipEntry;

namespace {
// Collects what the manager reports. It must be created on the test's thread, because the id
// stored then is what later callbacks are compared with.
struct Recorder : eng::AssetUpdateDelegate {
    std::vector<int> errors, progress;
    int successes = 0;
    bool offMainThread = false;
    std::thread::id main = std::this_thread::get_id();
    void onError(AssetUpdateError code) override { check(); errors.push_back(static_cast<int>(code)); }
    void onProgress(int percent) override { check(); progress.push_back(percent); }
    void onSuccess() override { check(); ++successes; }
    // The flag is only ever set, so one callback on a wrong thread stays visible until the
    // recorder is replaced.
    void check() { offMainThread |= std::this_thread::get_id() != main; }
    // Progress is left out: an update may report it many times but must end in exactly one success
    // or error.
    int outcomes() const { return successes + static_cast<int>(errors.size()); }
};

// Every file below `root`, by relative path, with its content ("->target" for links).
std::map<std::string, std::string> tree(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // A missing folder gives an empty map, so a test can compare trees without checking first that
    // the folder exists.
    if (!fs::exists(root, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(e.path(), root).string();
        // Links are tested first because is_regular_file follows them. In the other order, a link
        // to a file would be recorded as the file's content and a planted link could go unnoticed.
        if (e.is_symlink()) out[rel] = "->" + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) out[rel] = readText(e.path().string());
        else out[rel + "/"] = "";
    }
    return out;
}

class AssetUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ok());
        // A fixed seed gives the same key pair on every run. The manifests are signed with the
        // seed and the manager is given only the public half.
        seed_.fill(7);
        ASSERT_TRUE(eng::crypto::ed25519PublicKey(seed_, publicKey_));
        // Callbacks are queued on this scheduler, so nothing reaches the recorder until a test
        // calls its update.
        eng::setMainThreadScheduler(&scheduler_);
        // The update's own checks are judged here; every request to the test server may go.
        eng::setRequestGate([](const std::string&) { return true; });
        eng::setLogQuiet(getenv("SHOWLOG") == nullptr);
        storage_ = data_ / "download";
        fs::create_directories(storage_);
    }
    void TearDown() override {
        // The manager goes first, while the scheduler, request gate and file hook that it may
        // still use are in place.
        manager_.reset();
        eng::durable::setFileCallHook(nullptr);
        eng::setRequestGate(nullptr);
        eng::setMainThreadScheduler(nullptr);
        eng::setLogQuiet(false);
    }

    // Serves a version file for `zip` (size and hash may be overridden) and the package itself.
    void publish(const std::string& version, const std::string& zip, int64_t size = -1, const std::string* served = nullptr) {
        eng::UpdateManifest m;
        m.version = *eng::ContentVersion::parse(version);
        // A size of -1 means the true one. Other values make the signed manifest disagree with the
        // package that is served.
        m.size = size >= 0 ? static_cast<uint64_t>(size) : zip.size();
        // The hash is always that of `zip`, even when `served` is given, so a different body fails
        // the hash check although the manifest itself is genuine.
        m.sha256 = eng::crypto::sha256(zip.data(), zip.size());
        server_.ok("/version.php", *m.sign(seed_));
        server_.ok("/package.zip", served ? *served : zip, "application/zip");
    }

    // Each call replaces the manager, much as restarting the app would: what was installed before
    // has to be found again from the storage folder. The packaged version 1.1.1 counts only while
    // that folder holds no version of its own.
    AssetUpdateManager& manager(const std::string& storage = "") {
        manager_ = std::make_unique<AssetUpdateManager>(server_.url("/package.zip"), server_.url("/version.php"),
                                                        storage.empty() ? storage_ : storage);
        manager_->setDelegate(&rec_);
        manager_->setPublicKey(publicKey_);
        manager_->setConnectionTimeoutMs(1000);
        manager_->setPackagedVersion("1.1.1");
        return *manager_;
    }

    // Runs one update to its outcome on the main thread.
    void run() {
        if (!manager_) manager();
        // Errors pile up over several runs in one test, so the check is for one more outcome than
        // before, not for a total.
        int before = rec_.outcomes();
        ASSERT_TRUE(manager_->update());
        manager_->waitForOutcome();
        // Waiting only ends the background work; this call delivers the callbacks, on this thread.
        scheduler_.update(0);
        ASSERT_EQ(rec_.outcomes(), before + 1);
        EXPECT_FALSE(manager_->isUpdating());
        EXPECT_FALSE(rec_.offMainThread);
    }

    // Gives a test installed content at version 1.2.0. The file gone.json is there so that a later
    // package without it can show that old files do not survive.
    void installBaseline() {
        publish("1.2.0", testsupport::buildZip({{"Config/a.json", "old"}, {"Config/gone.json", "bye"}}));
        run();
        ASSERT_EQ(rec_.successes, 1);
        // Assigning in place keeps the recorder's address, which the manager holds as its
        // delegate, while its counts start again from zero.
        rec_ = Recorder{};
    }

    // No half-done files next to the storage folder.
    void expectNoLeftovers() {
        // These names are made by adding to the storage path, so they lie beside the folder and a
        // snapshot of the folder alone would miss them.
        for (const char* suffix : {".staging", ".package", ".old"}) EXPECT_FALSE(fs::exists(storage_ + suffix)) << suffix;
    }

    testsupport::TestHttpServer server_;
    eng::Scheduler scheduler_;
    TempDir data_;
    std::string storage_;
    eng::crypto::Ed25519Key seed_{}, publicKey_{};
    Recorder rec_;
    std::unique_ptr<AssetUpdateManager> manager_;
};
}  // namespace

TEST_F(AssetUpdateTest, NewerPackageReplacesTheContentInOneStep) {
    EXPECT_EQ(manager().getVersion(), "1.1.1");
    installBaseline();
    EXPECT_EQ(manager_->getVersion(), "1.2.0");
    EXPECT_EQ(readText(storage_ + "/Config/a.json"), "old");

    std::string big(300000, 'p');
    // 1.10.0 is newer than 1.2.0 only when the parts are compared as numbers; as text it would
    // sort lower and be refused. The package mixes a folder entry, a stored file and a large
    // compressed one.
    publish("1.10.0", testsupport::buildZip({{"Config/a.json", "new"}, {"ImgRes/", "", 040755}, {"ImgRes/b.png", big, 0100644, true}}));
    run();
    EXPECT_EQ(rec_.successes, 1);
    EXPECT_EQ(manager_->getVersion(), "1.10.0");
    auto files = tree(storage_);
    EXPECT_EQ(files["Config/a.json"], "new");
    EXPECT_EQ(files["ImgRes/b.png"], big);
    // The package replaces the whole folder and is not merged into it, so a file that it lacks is
    // gone.
    EXPECT_EQ(files.count("Config/gone.json"), 0u);
    ASSERT_FALSE(rec_.progress.empty());
    // Sorted order allows a percentage to repeat but not to fall.
    EXPECT_TRUE(std::is_sorted(rec_.progress.begin(), rec_.progress.end()));
    EXPECT_EQ(rec_.progress.back(), 100);
    expectNoLeftovers();

    // The download folder in front of the search path overrides the packaged files.
    TempDir res;
    res.write("Config/a.json", "packaged");
    // The instance is dropped before and after, so neither search paths nor remembered lookups
    // leak into or out of this check.
    eng::FileUtils::reset();
    auto* fu = eng::FileUtils::getInstance();
    fu->setSearchPaths({res.path()});
    fu->addSearchPath(storage_, true);
    EXPECT_EQ(fu->getStringFromFile("Config/a.json"), "new");
    eng::FileUtils::reset();
}

TEST_F(AssetUpdateTest, SameOrLowerVersionIsNeverInstalled) {
    installBaseline();
    const auto before = tree(storage_);
    for (const char* offered : {"1.2.0", "1.1.9", "0.9.99"}) {
        // The count is taken before the run so that the later check can show the version alone
        // decided the matter, before any of the package was fetched.
        size_t hits = server_.hits("/package.zip");
        // The manifest is correctly signed and its hash matches, so the version is the only ground
        // for refusal. 1.2.0 is equal and the other two are lower.
        publish(offered, testsupport::buildZip({{"Config/a.json", "rollback"}}));
        run();
        EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::NoNewVersion)) << offered;
        EXPECT_EQ(server_.hits("/package.zip"), hits) << offered;
    }
    EXPECT_EQ(tree(storage_), before);
    EXPECT_EQ(manager_->getVersion(), "1.2.0");
}

TEST_F(AssetUpdateTest, UnreachableOrUntrustedVersionFileIsANetworkError) {
    installBaseline();
    const auto before = tree(storage_);
    const std::string zip = testsupport::buildZip({{"Config/a.json", "x"}});
    eng::UpdateManifest m;
    // Version 9.0.0 is far above the installed 1.2.0, so none of the cases can end early as having
    // nothing new.
    m.version = {9, 0, 0};
    m.size = zip.size();
    m.sha256 = eng::crypto::sha256(zip.data(), zip.size());
    std::string genuine = *m.sign(seed_);
    eng::crypto::Ed25519Key otherSeed{};
    otherSeed.fill(9);
    std::string tampered = genuine;
    // One digit changes and the length stays the same, so the text still reads as a manifest but
    // no longer matches its signature.
    tampered.replace(tampered.find("9.0.0"), 5, "9.0.1");

    struct Case { std::string name; std::function<void()> setUp; std::string versionUrl; };
    // Nothing accepts connections on this port, so the attempt fails at once, without waiting for
    // the timeout.
    const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::TestHttpServer::refusedPort()) + "/v";
    const Case cases[] = {
        {"refused", [] {}, refused},
        {"404", [&] { server_.status("/version.php", 404); }, ""},
        {"hang", [&] { server_.fault("/version.php", testsupport::Fault::HangBeforeHeaders); }, ""},
        {"other key", [&] { server_.ok("/version.php", *m.sign(otherSeed)); }, ""},
        {"tampered", [&] { server_.ok("/version.php", tampered); }, ""},
        {"unsigned", [&] { server_.ok("/version.php", m.signedPart()); }, ""},
        {"garbage", [&] { server_.ok("/version.php", "<html>hello</html>"); }, ""},
        {"empty", [&] { server_.ok("/version.php", ""); }, ""},
        {"oversized", [&] { server_.ok("/version.php", genuine + std::string(5000, '\n')); }, ""},
        {"package 404", [&] { server_.ok("/version.php", genuine); server_.status("/package.zip", 404); }, ""},
        {"package cut", [&] { server_.ok("/version.php", genuine); server_.fault("/package.zip", testsupport::Fault::ResetMidBody, zip); }, ""},
    };
    for (const Case& c : cases) {
        // Only the responses that a case names are changed; the server keeps the others from
        // earlier cases. The two package cases therefore put the genuine manifest back first.
        c.setUp();
        // Built by hand because a case may need its own version address.
        manager_ = std::make_unique<AssetUpdateManager>(server_.url("/package.zip"),
                                                        c.versionUrl.empty() ? server_.url("/version.php") : c.versionUrl, storage_);
        manager_->setDelegate(&rec_);
        manager_->setPublicKey(publicKey_);
        // The hanging case has to wait for this timeout, so it is kept short.
        manager_->setConnectionTimeoutMs(500);
        run();
        EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::Network)) << c.name;
        EXPECT_EQ(tree(storage_), before) << c.name;
        expectNoLeftovers();
    }
}

TEST_F(AssetUpdateTest, HostilePackagesAreRefusedAndTheOldContentStays) {
    installBaseline();
    const auto before = tree(storage_);
    // This wider snapshot also covers everything around the storage folder, so a file unpacked one
    // or two levels too high shows up.
    const auto outside = tree(data_.path());
    auto zip = [](std::vector<ZipEntry> e) { return testsupport::buildZip(std::move(e)); };
    std::vector<ZipEntry> many;
    // Twenty entries, against the limit of 16 set below.
    for (int i = 0; i < 20; ++i) many.push_back({"f" + std::to_string(i), "x"});
    const std::string good = zip({{"Config/a.json", "new"}});
    // Byte 40 lies in the local header's copy of the name, 44 in the file data.
    std::string badHeader = good, badData = good;
    // The local header is 30 bytes and the name "Config/a.json" 13, so the name fills bytes 30 to
    // 42 and the data "new" starts at 43. Both damaged packages are published with a hash of their
    // damaged bytes, so the hash check passes and the unpacker itself has to notice.
    badHeader[40] ^= 0x55;
    badData[44] ^= 0x55;

    // The defaults describe a consistent offer: the true size, and the package itself as the body.
    // A case changes only what it is about.
    struct Case { std::string name; std::string package; int64_t size = -1; std::string served = ""; };
    const Case cases[] = {
        {"local header disagrees", badHeader},
        {"data fails its CRC", badData},
        {"random bytes", std::string(500, '\x42')},
        {"zip slip", zip({{"Config/a.json", "new"}, {"../evil.txt", "pwned"}})},
        {"deep slip", zip({{"Config/../../evil.txt", "pwned"}})},
        {"absolute", zip({{"/tmp/mirabel-evil.txt", "pwned"}})},
        {"backslash", zip({{"..\\evil.txt", "pwned"}})},
        {"drive letter", zip({{"C:evil.txt", "pwned"}})},
        {"NUL in name", zip({{std::string("a.json\0../../x", 14), "pwned"}})},
        {"symlink", zip({{"link", "/etc/passwd", 0120777}})},
        {"symlink then write through it", zip({{"d", "..", 0120777}, {"d/evil.txt", "pwned"}})},
        {"fifo", zip({{"pipe", "", 010644}})},
        {"duplicate", zip({{"Config/a.json", "one"}, {"Config/a.json", "two"}})},
        {"file as folder", zip({{"Config", "file"}, {"Config/a.json", "x"}})},
        {"dot component", zip({{"./a.json", "x"}})},
        {"own version record folder", zip({{".content-version/x", "9.9.9"}, {"Config/a.json", "new"}})},
        {"own version record file", zip({{".content-version", "9.9.9"}})},
        {"too many entries", zip(many)},
        {"zip bomb", zip({{"bomb.bin", std::string(3 << 20, '\0'), 0100644, true}})},
        {"zip bomb with a lying size", zip({{"bomb.bin", std::string(3 << 20, '\0'), 0100644, true, 100}})},
        {"wrong sha", good, -1, "different body of the same length, surely not......"},
        {"larger than announced", good, static_cast<int64_t>(good.size()) - 10},
        {"shorter than announced", good, static_cast<int64_t>(good.size()) + 10},
        {"announced above the limit", good, int64_t(1) << 40},
    };
    for (const Case& c : cases) {
        manager();
        AssetUpdateManager::Limits limits;
        limits.unpack.maxEntries = 16;
        // The limit is 1 MiB. The bombs unpack to 3 MiB of zeros from a tiny download, and one of
        // them declares just 100 bytes, so the bytes really produced have to be counted too.
        limits.unpack.maxUnpackedBytes = 1 << 20;
        manager_->setLimits(limits);
        std::string served = c.served;
        // The body is cut or padded to the announced length, so the size check passes and only the
        // hash can refuse it.
        if (!served.empty()) served.resize(c.package.size(), '.');
        publish("2.0.0", c.package, c.size, served.empty() ? nullptr : &served);
        run();
        ASSERT_FALSE(rec_.errors.empty()) << c.name;
        // A wrong size or hash is reported with the same code as a package that cannot be
        // unpacked, not as a network error.
        EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::Uncompress)) << c.name;
        EXPECT_EQ(tree(storage_), before) << c.name;
        EXPECT_EQ(tree(data_.path()), outside) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/mirabel-evil.txt"));
        EXPECT_EQ(manager_->getVersion(), "1.2.0") << c.name;
        expectNoLeftovers();
    }
    EXPECT_EQ(rec_.successes, 0);
}

TEST_F(AssetUpdateTest, DiskFailuresAreCreateFileErrors) {
    installBaseline();
    const auto before = tree(storage_);
    publish("3.0.0", testsupport::buildZip({{"Config/a.json", "new"}, {"Config/b.json", "more"}}));

    // Failing the second file write of the unpacking, then failing the switch.
    for (const char* call : {"write", "rename"}) {
        // The comparison comes first, so only calls of the chosen kind are counted. For "rename"
        // the first succeeds and the second gets ENOSPC, while writes pass through. A hook result
        // of 0 lets the real call go ahead.
        int n = 0;
        std::string failOn = call;
        eng::durable::setFileCallHook([&](const char* c) { return failOn == c && ++n == 2 ? ENOSPC : 0; });
        manager();
        run();
        // The hook refers to locals of this loop pass, so it has to be removed before they go out
        // of scope.
        eng::durable::setFileCallHook(nullptr);
        EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::CreateFile)) << call;
        EXPECT_EQ(tree(storage_), before) << call;
        expectNoLeftovers();
    }

    // The storage folder's parent is a file: nothing can be created there.
    data_.write("blocked", "a file");
    manager(data_ / "blocked/download");
    run();
    EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::CreateFile));
}

TEST_F(AssetUpdateTest, WithoutAtomicExchangeTheSwitchTakesTwoRenames) {
    installBaseline();
    publish("1.3.0", testsupport::buildZip({{"Config/a.json", "new"}}));
    // The second rename of an update is the exchange: refuse it as a file system without one would.
    int n = 0;
    // EINVAL makes the switch fall back to plain renames, where the ENOSPC of the disk failure
    // test ends the update with an error.
    eng::durable::setFileCallHook([&](const char* c) { return std::string(c) == "rename" && ++n == 2 ? EINVAL : 0; });
    manager();
    run();
    eng::durable::setFileCallHook(nullptr);
    EXPECT_EQ(rec_.successes, 1);
    EXPECT_EQ(tree(storage_)["Config/a.json"], "new");
    EXPECT_EQ(manager_->getVersion(), "1.3.0");
    expectNoLeftovers();
}

TEST_F(AssetUpdateTest, InterruptedSwitchIsRepairedOnTheNextRun) {
    installBaseline();
    const auto before = tree(storage_);
    // A crash between the two renames of a non-atomic switch, with a half-unpacked staging folder.
    fs::rename(storage_, eng::durable::oldFolderFor(storage_));
    data_.write("download.staging/half.json", "partial");
    data_.write("download.package", "partial zip");
    // The offer equals the version that was set aside. Had the folder not been brought back, the
    // manager would fall to 1.1.1, see 1.2.0 as new and install it, so the "no new version" result
    // proves the repair.
    publish("1.2.0", testsupport::buildZip({{"x", "y"}}));
    manager();
    run();
    EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::NoNewVersion));
    EXPECT_EQ(tree(storage_), before);
    expectNoLeftovers();
}

// A process killed at each step of a two-rename switch: the next manager, as soon as it is
// made, sees one whole content folder whose files match its recorded version.
TEST_F(AssetUpdateTest, KillDuringTheSwitchIsRecoveredWhenTheManagerIsMade) {
    const std::string staging = storage_ + ".staging";
    // The version is written both as the file's content and as the record, so a folder mixed from
    // two versions would show a mismatch.
    auto lay = [&](const std::string& dir, const std::string& version) {
        fs::create_directories(dir + "/Config");
        std::ofstream(dir + "/Config/a.json") << version;
        std::ofstream(dir + "/" + AssetUpdateManager::kVersionRecord) << version;
    };
    int killsAfterTheFirstRename = 0;
    // If the switch makes fewer than six file calls, the later passes let it finish, so the
    // completed state is checked as well.
    for (int killBefore = 1; killBefore <= 6; ++killBefore) {
        SCOPED_TRACE("killed before file call " + std::to_string(killBefore));
        fs::remove_all(storage_);
        fs::remove_all(staging);
        fs::remove_all(eng::durable::oldFolderFor(storage_));
        lay(storage_, "1.2.0");
        lay(staging, "2.0.0");
        // The switch runs in a child because the kill has to end a process at once. The parent
        // sees only what is on disk, as a restarted app would.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int n = 0;
            // Call 1 is the exchange, refused as a file system without one would.
            eng::durable::setFileCallHook([&](const char* call) {
                // _exit runs no destructors or exit handlers, so the child neither tidies the
                // folders nor continues the test run.
                if (++n == killBefore) _exit(0);
                return n == 1 && std::strcmp(call, "rename") == 0 ? EINVAL : 0;
            });
            std::string error;
            // A finished and a failed switch get different codes, but the parent asks only that
            // the child exited normally; a crash by signal fails the test.
            _exit(eng::durable::switchFolder(staging, storage_, &error) ? 1 : 2);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // Call 1 is the refused exchange and call 2 moves the storage folder aside, so dying
        // before call 3 leaves no folder there. This has to be looked at before the manager is
        // made, since making it repairs the folder.
        killsAfterTheFirstRename += killBefore == 3 && !fs::exists(storage_);

        manager();
        const std::string version = manager_->getVersion();
        EXPECT_TRUE(version == "1.2.0" || version == "2.0.0") << version;
        EXPECT_EQ(readText(storage_ + "/Config/a.json"), version);
        // The next update starts from that content and tidies what the switch left.
        publish(version, testsupport::buildZip({{"x", "y"}}));
        // The offered version is whichever one survived, so the run ends without installing and
        // what remains is the cleaning up.
        run();
        EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::NoNewVersion));
        expectNoLeftovers();
    }
    // The kill between the two renames, the case that used to lose the folder, was reached.
    EXPECT_EQ(killsAfterTheFirstRename, 1);
}

// A package that trickles in far below the low-speed limit is abandoned as a network error.
TEST_F(AssetUpdateTest, TricklingPackageIsAbandoned) {
    installBaseline();
    const std::string zip = testsupport::buildZip({{"Config/a.json", std::string(4000, 'n')}});
    publish("2.0.0", zip);
    server_.fault("/package.zip", testsupport::Fault::SlowDrip, zip, 20);
    std::vector<std::string> lines;
    // The previous sink is kept and put back after the run, because this one writes to a local
    // vector.
    auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    manager();
    AssetUpdateManager::Limits limits;
    // Fewer than 1024 bytes a second for one second counts as too slow, so the test does not have
    // to sit through the whole transfer.
    limits.packageLowSpeedBytes = 1024;
    limits.packageLowSpeedSeconds = 1;
    manager_->setLimits(limits);
    run();
    eng::setLogSink(old);
    EXPECT_EQ(rec_.errors.back(), static_cast<int>(AssetUpdateError::Network));
    EXPECT_EQ(manager_->getVersion(), "1.2.0");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("too slow") != std::string::npos; }));
    expectNoLeftovers();
}

TEST_F(AssetUpdateTest, DestroyedManagerReportsNothing) {
    server_.fault("/version.php", testsupport::Fault::HangBeforeHeaders);
    // The long timeout keeps the request hanging while the manager is destroyed; with the usual
    // 1000 ms it might have ended by itself.
    manager().setConnectionTimeoutMs(30000);
    ASSERT_TRUE(manager_->update());
    // A second start is refused while an update is running, and the first one goes on.
    EXPECT_FALSE(manager_->update());
    manager_.reset();
    // A callback that was still queued would be delivered here and reach the recorder.
    for (int i = 0; i < 5; ++i) scheduler_.update(0);
    EXPECT_EQ(rec_.outcomes(), 0);
}

// Which key a build trusts: a deployment key when one is given, else the development key
// that the signing tool uses, but only in a build configured to trust it; else none.
TEST(AssetUpdateKey, DevelopmentKeyOnlyWhereTheBuildTrustsIt) {
    // The source root, not __FILE__: a compiler cache may make __FILE__ relative.
    std::string devHex = readText(std::string(MIRABEL_SOURCE_DIR) + "/tools/update-sign/development-only-update-key.pub.hex");
    while (!devHex.empty() && devHex.back() == '\n') devHex.pop_back();
    // 64 hex digits are the 32 bytes of a key. "abcd" is valid hex but only 2 bytes, so it is
    // refused like text that is not hex.
    const std::string deployment(64, 'a');
    struct Case {
        const char* hex;
        bool trustDev;
        std::string expect;  // empty: no key
    } cases[] = {
        {deployment.c_str(), false, deployment}, {deployment.c_str(), true, deployment},
        {nullptr, true, devHex},                 {"", true, devHex},
        {"not hex", true, devHex},               {nullptr, false, ""},
        {"", false, ""},                         {"abcd", false, ""},
    };
    eng::setLogQuiet(true);
    for (const Case& c : cases) {
        auto key = AssetUpdateManager::chooseKey(c.hex, c.trustDev);
        EXPECT_EQ(key ? eng::crypto::toHex(*key) : "", c.expect) << (c.hex ? c.hex : "(null)") << " trust=" << c.trustDev;
    }
    // This build's own choice follows how it was configured.
#ifndef MIRABEL_UPDATE_PUBLIC_KEY
    if (!std::getenv("MIRABEL_UPDATE_PUBLIC_KEY")) {
        // Checked only when no deployment key was given, neither as a macro at build time nor in
        // the environment now, since either could change the expected answer.
        auto key = AssetUpdateManager::defaultPublicKey();
        EXPECT_EQ(key ? eng::crypto::toHex(*key) : "", AssetUpdateManager::kTrustsDevelopmentKey ? devHex : "");
    }
#endif
    eng::setLogQuiet(false);
}

// Without a trusted key nothing is fetched and the installed content stays.
TEST_F(AssetUpdateTest, NoTrustedKeyFetchesNothing) {
    installBaseline();
    size_t seen = server_.requests().size();
    publish("1.3.0", testsupport::buildZip({{"Config/a.json", "new"}}));
    // This takes back the key that the helper has just set.
    manager().setPublicKey(std::nullopt);
    run();
    // The recorder was emptied after the baseline, so the whole list is compared and a second
    // report would fail too.
    EXPECT_EQ(rec_.errors, std::vector<int>{static_cast<int>(AssetUpdateError::Network)});
    // Not even the version file was requested, since without a key its signature could not be
    // checked.
    EXPECT_EQ(server_.requests().size(), seen);
    EXPECT_EQ(manager_->getVersion(), "1.2.0");
    EXPECT_EQ(readText(storage_ + "/Config/a.json"), "old");
}

// A version set aside as broken is not downloaded again; the next one is.
TEST_F(AssetUpdateTest, RefusedVersionIsNotDownloadedUntilAnotherIsOffered) {
    installBaseline();
    // Both settings belong to this manager object, so they are made after it is created and before
    // it runs.
    manager().setRefusedVersion("1.3.0");
    manager_->setKeepPrevious(true);
    publish("1.3.0", testsupport::buildZip({{"Config/a.json", "broken"}}));
    size_t seen = server_.requests().size();
    run();
    EXPECT_EQ(rec_.errors, std::vector<int>{static_cast<int>(AssetUpdateError::NoNewVersion)});
    auto requests = server_.requests();
    // One request more than before: the version file has to be read to learn which version is
    // offered, and the package is then left alone.
    ASSERT_EQ(requests.size(), seen + 1);
    EXPECT_EQ(requests.back().path, "/version.php");
    EXPECT_EQ(manager_->getVersion(), "1.2.0");

    // Another version installs, and the content it replaced is kept whole beside it.
    publish("1.4.0", testsupport::buildZip({{"Config/a.json", "new"}}));
    // The same manager runs again with 1.3.0 still refused, which shows that the refusal covers
    // that version alone and not later ones.
    run();
    EXPECT_EQ(rec_.successes, 1);
    EXPECT_EQ(manager_->getVersion(), "1.4.0");
    auto previous = tree(manager_->previousFolder());
    EXPECT_EQ(previous["Config/a.json"], "old");
    // The kept folder carries its own version record, so it still says which version its files
    // belong to.
    EXPECT_EQ(previous[AssetUpdateManager::kVersionRecord], "1.2.0");
    expectNoLeftovers();
}
