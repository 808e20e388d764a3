#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Crypto.h"
#include "engine/platform/ZipExtractor.h"

namespace eng {

// Outcome codes of an update (the numbers are part of the interface).
enum class AssetUpdateError {
    CreateFile = 0,    // a file or folder could not be written
    Network = 1,       // the version file or the package could not be fetched, or the version file is not genuine
    NoNewVersion = 2,  // the announced version is not above the installed one
    Uncompress = 3,    // the package is oversized, does not match its hash, or is not a safe zip
};

// Receives the outcome on the main thread: any number of onProgress, then exactly one of
// onError or onSuccess.
class AssetUpdateDelegate {
public:
    virtual ~AssetUpdateDelegate() = default;
    virtual void onError(AssetUpdateError code) = 0;
    virtual void onProgress(int percent) = 0;
    virtual void onSuccess() = 0;
};

// Fetches a signed version file, compares it with the installed content version, downloads
// the package to a temporary file, checks its size and SHA-256, unpacks it into a staging
// folder and switches that folder into the storage path in one step. The storage folder
// holds the whole downloadable content (each package is complete) and records its version
// inside, so the version changes exactly when the content does. A failed or hostile update
// leaves the previous content in place. Format and signing: docs/update-package.md.
class AssetUpdateManager {
public:
    struct Limits {
        size_t maxVersionFileBytes = 4096;
        uint64_t maxPackageBytes = 64ull << 20;
        // A package arriving slower than this for this long is abandoned (a trickle would
        // otherwise hold the update until the total time-out).
        long packageLowSpeedBytes = 1024;
        long packageLowSpeedSeconds = 30;
        UnpackLimits unpack;
    };

    // Finishes a folder switch that a crash interrupted before anything reads the version or
    // searches the storage folder. One manager per storage folder.
    AssetUpdateManager(std::string packageUrl, std::string versionFileUrl, std::string storagePath);
    // Stops a running update; nothing is reported after this.
    ~AssetUpdateManager();
    AssetUpdateManager(const AssetUpdateManager&) = delete;
    AssetUpdateManager& operator=(const AssetUpdateManager&) = delete;

    void setDelegate(AssetUpdateDelegate* delegate) { delegate_ = delegate; }
    void setConnectionTimeout(unsigned seconds) { connectTimeoutMs_ = seconds * 1000L; }
    void setConnectionTimeoutMs(long ms) { connectTimeoutMs_ = ms; }
    // No key: nothing is fetched and every update ends in a network error.
    void setPublicKey(std::optional<crypto::Ed25519Key> key) { publicKey_ = key; }
    // A version set aside as broken: offered again, it counts as no new version.
    void setRefusedVersion(const std::string& version) { refusedVersion_ = version; }
    // After a switch the previous content is kept in previousFolder() (replacing an older
    // one) rather than deleted, so that the caller can go back to it.
    void setKeepPrevious(bool keep) { keepPrevious_ = keep; }
    std::string previousFolder() const { return storagePath_ + ".previous"; }
    // Version of the content shipped inside the app, used while nothing was downloaded yet.
    void setPackagedVersion(const std::string& version) { packagedVersion_ = version; }
    void setLimits(const Limits& limits) { limits_ = limits; }

    // Main thread. Starts a check (and, when there is a newer version, the download) on the
    // update thread; false when one is still running.
    bool update();
    bool isUpdating() const { return running_; }
    // Blocks until the update thread has handed its outcome to the main thread (it arrives
    // with the next scheduler update), or `seconds` passed. For loops without a frame clock.
    bool waitForOutcome(double seconds);
    // The same without a bound: returns once the outcome is posted (or at once when idle).
    void waitForOutcome();
    // The installed content version: the downloaded one, else the packaged one.
    std::string getVersion() const;
    const std::string& getStoragePath() const { return storagePath_; }

    // MIRABEL_UPDATE_PUBLIC_KEY given to the build, else that environment variable. Without
    // one, builds configured with MIRABEL_TRUST_DEV_UPDATE_KEY trust the development key that
    // tools/update-sign signs with (logged, since it is no secret); every other build trusts
    // no key and applies no update (logged once).
    static std::optional<crypto::Ed25519Key> defaultPublicKey();
    // The rule above for a given deployment key text (null or empty when none).
    static std::optional<crypto::Ed25519Key> chooseKey(const char* deploymentHex, bool trustDevelopmentKey);
    static const bool kTrustsDevelopmentKey;  // how this build was configured
    static const char* kVersionRecord;  // file name of the version record inside the storage folder

private:
    struct Job;
    void finish(bool success, AssetUpdateError code);

    std::string packageUrl_, versionFileUrl_, storagePath_;
    AssetUpdateDelegate* delegate_ = nullptr;
    long connectTimeoutMs_ = 30000;
    std::optional<crypto::Ed25519Key> publicKey_;
    std::string packagedVersion_ = "0.0.0";
    std::string refusedVersion_;
    bool keepPrevious_ = false;
    Limits limits_;
    bool running_ = false;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<int> alive_;
    std::thread thread_;
    std::future<void> posted_;
};

}  // namespace eng
