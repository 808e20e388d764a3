/*
 * Replaces a folder of downloaded content with a newer signed package. update() runs on the main
 * thread, copies the settings into a Job and starts a thread, where Job::run() reads the manifest,
 * downloads the package, unpacks it beside the storage folder and switches the folders. Progress
 * and outcome return through the main thread queue, guarded by alive_ so that nothing reaches a
 * destroyed manager. running_ stays true until finish() runs there, and cancel_ is the flag both
 * threads share.
 */
#include "engine/platform/AssetUpdateManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/CurlOptions.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/RequestGate.h"
#include "engine/platform/UpdateManifest.h"

namespace eng {
namespace fs = std::filesystem;

const char* AssetUpdateManager::kVersionRecord = ".content-version";

namespace {
const char kDevelopmentKey[] = "d7ce9fcb6c1e5009d6cdd8c4ac3054836c3a6de04e97109f83a0f96e24606819";

// code has meaning only when success is false.
struct Outcome {
    bool success = false;
    AssetUpdateError code = AssetUpdateError::Network;
    std::string version;
};

Outcome failed(AssetUpdateError code, const std::string& what) {
    log("AssetUpdate: %s", what.c_str());
    return Outcome{false, code, {}};
}

// sink and cancel must both be set before runFetch(), since the callbacks use them unchecked.
struct Fetch {
    std::function<bool(const char*, size_t)> sink;  // false stops the transfer
    const std::atomic<bool>* cancel = nullptr;
    bool ok = false;
    bool tooLarge = false;  // the announced Content-Length was above the limit
    std::string error;
};

// Returning a count other than the one offered makes curl abort the transfer, which is how a false
// from the sink stops it.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* f = static_cast<Fetch*>(user);
    return f->sink(data, size * count) ? size * count : 0;
}

// curl also calls this while no data arrives, so a cancel takes effect on a stalled transfer too.
// A nonzero result ends it with CURLE_ABORTED_BY_CALLBACK.
int onTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Fetch*>(user)->cancel->load() ? 1 : 0;
}

void runFetch(const std::string& url, const TransferLimits& limits, Fetch& f) {
    CURL* e = curl_easy_init();
    // Must outlive the handle, which writes into it. It starts empty, so error[0] tells whether
    // curl left a message.
    char error[CURL_ERROR_SIZE] = {};
    applyTransferLimits(e, limits);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &f);
    // Progress is off by default in curl; without this line onTick would not be called and
    // cancelling would have no effect.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onTick);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &f);
    CURLcode code = curl_easy_perform(e);
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(e);
    // curl counts a completed 404 reply as a success by default, so the status is checked as well.
    f.ok = code == CURLE_OK && status >= 200 && status <= 299;
    f.tooLarge = code == CURLE_FILESIZE_EXCEEDED;
    if (!f.ok) f.error = code != CURLE_OK ? (error[0] ? error : curl_easy_strerror(code)) : "HTTP status " + std::to_string(status);
    // Not cancelled, so the gate stopped it: a redirect to a host it refuses.
    if (code == CURLE_ABORTED_BY_CALLBACK && !f.cancel->load()) f.error = "refused by the request gate";
}

// Takes a file or a whole folder. A missing path is no error, and other failures are ignored.
void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}
}  // namespace

// Copies of the manager's settings, so a setter called during an update affects only the next one.
// update() fills it by position, so the order of the fields must match the list there.
struct AssetUpdateManager::Job {
    std::string packageUrl, versionUrl, storage;
    long connectMs = 0;
    std::optional<crypto::Ed25519Key> key;
    std::string packagedVersion;
    Limits limits;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::function<void(int)> progress;
    // Compared as text with ContentVersion::toString(), so it has to be spelled exactly that way.
    std::string refusedVersion;
    bool keepPrevious = false;

    std::string staging() const { return storage + ".staging"; }
    std::string packageFile() const { return storage + ".package"; }
    std::string previous() const { return storage + ".previous"; }

    // Puts back what an interrupted switch left and drops every half-done file.
    void tidy() const {
        // Comes before the removals, which could delete what it restores from. previous() is left
        // alone here.
        durable::recoverFolder(storage);
        removeQuietly(durable::oldFolderFor(storage));
        removeQuietly(staging());
        removeQuietly(packageFile());
    }

    TransferLimits transfer(size_t maxBytes, long totalMs, long lowSpeedBytes, long lowSpeedSeconds) const {
        return TransferLimits{connectMs, totalMs, lowSpeedBytes, lowSpeedSeconds, maxBytes};
    }

    // Falls back in steps: the first line of the record, then the packaged version, then a default
    // ContentVersion. A missing record reads as empty text.
    ContentVersion installed() const {
        std::ifstream in(storage + "/" + kVersionRecord, std::ios::binary);
        std::string text;
        std::getline(in, text);
        auto v = ContentVersion::parse(text);
        if (!v) v = ContentVersion::parse(packagedVersion);
        return v.value_or(ContentVersion{});
    }

    Outcome run() {
        tidy();
        // A build without a trusted key asks nothing (defaultPublicKey() said so once).
        if (!key) return Outcome{false, AssetUpdateError::Network, {}};
        std::optional<UpdateManifest> manifest;
        Outcome early = readManifest(manifest);
        // The manifest decides here, not early.success: readManifest() returns a default Outcome,
        // whose success is false, even when all went well.
        if (!manifest) return early;
        Outcome got = download(*manifest);
        if (!got.success) {
            removeQuietly(packageFile());
            return got;
        }
        Outcome done = install(manifest->version.toString());
        // Has to run before staging() is removed, because after the switch that folder holds the
        // previous content.
        if (done.success && keepPrevious) keepPreviousContent();
        removeQuietly(staging());
        removeQuietly(packageFile());
        return done;
    }

    Outcome readManifest(std::optional<UpdateManifest>& manifest) const {
        std::string text;
        Fetch f;
        f.cancel = cancel.get();
        // Counts what really arrives, which also covers a server that announces no length. With
        // the default limit 4096 bytes pass and one more stops the transfer.
        f.sink = [&](const char* d, size_t n) {
            text.append(d, n);
            return text.size() <= limits.maxVersionFileBytes;
        };
        // With the default timeout of 30000 ms this allows 60 s in total and 30 s below 1 byte per
        // second. A timeout of 500 ms would divide to 0 s, so at least 1 s is used.
        runFetch(versionUrl, transfer(limits.maxVersionFileBytes, 2 * connectMs, 1, std::max(1L, connectMs / 1000)), f);
        if (!f.ok) return failed(AssetUpdateError::Network, "version file " + versionUrl + ": " + f.error);
        std::string why;
        // Nothing from the text is used before verify() accepts it. run() has already returned if
        // there is no key.
        auto m = UpdateManifest::verify(text, *key, why);
        if (!m) return failed(AssetUpdateError::Network, "version file rejected: " + why);
        ContentVersion have = installed();
        // An equal or older version ends here even when correctly signed, so an update never moves
        // the content backwards.
        if (m->version <= have)
            return failed(AssetUpdateError::NoNewVersion, "offered " + m->version.toString() + ", installed " + have.toString());
        if (m->version.toString() == refusedVersion)
            return failed(AssetUpdateError::NoNewVersion, "offered " + refusedVersion + ", which was set aside as broken");
        if (m->size > limits.maxPackageBytes)
            return failed(AssetUpdateError::Uncompress, "package of " + std::to_string(m->size) + " bytes is above the limit");
        manifest = m;
        return {};
    }

    Outcome download(const UpdateManifest& m) const {
        int fd = ::open(packageFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return failed(AssetUpdateError::CreateFile, "cannot create " + packageFile());
        crypto::Sha256 hash;
        uint64_t received = 0;
        bool oversized = false, writeFailed = false;
        int lastPercent = -1;
        Fetch f;
        f.cancel = cancel.get();
        // The size is checked before hashing and writing, so no chunk that crosses the announced
        // size reaches the file. The assignments inside the returns set the reason and yield
        // false, which stops the transfer.
        f.sink = [&](const char* d, size_t n) {
            received += n;
            if (received > m.size) return !(oversized = true);
            hash.update(d, n);
            if (::write(fd, d, n) != static_cast<ssize_t>(n)) return !(writeFailed = true);
            // With a size of 1000, 255 received bytes give 25. Progress is posted only when the
            // whole percent changes, and lastPercent starts at -1 so that 0 is reported too.
            int percent = m.size ? static_cast<int>(received * 100 / m.size) : 100;
            if (percent != lastPercent) progress(lastPercent = percent);
            return true;
        };
        runFetch(packageUrl,
                 transfer(m.size + 1, 600000, limits.packageLowSpeedBytes, std::max(1L, limits.packageLowSpeedSeconds)), f);
        // close() is checked because a delayed write error may show up only here.
        bool closed = ::close(fd) == 0;
        // A sink that stops the transfer also leaves f.ok false, so its own reasons are tested
        // first; otherwise a full disk would be reported as a network error.
        if (writeFailed || !closed) return failed(AssetUpdateError::CreateFile, "cannot write " + packageFile());
        if (oversized || f.tooLarge) return failed(AssetUpdateError::Uncompress, "package is larger than announced");
        if (!f.ok) return failed(AssetUpdateError::Network, "package " + packageUrl + ": " + f.error);
        if (received != m.size) return failed(AssetUpdateError::Uncompress, "package is shorter than announced");
        if (hash.finish() != m.sha256) return failed(AssetUpdateError::Uncompress, "package SHA-256 does not match");
        return Outcome{true, {}, {}};
    }

    Outcome install(const std::string& version) const {
        std::error_code ec;
        // Also false when the folder already exists, so unpacking starts in an empty one; tidy()
        // has removed any leftover.
        if (!fs::create_directory(staging(), ec))
            return failed(AssetUpdateError::CreateFile, "cannot create " + staging());
        std::string why;
        UnpackResult r = unpackZip(packageFile(), staging(), limits.unpack, why);
        if (r == UnpackResult::Refused) return failed(AssetUpdateError::Uncompress, "package refused: " + why);
        if (r == UnpackResult::WriteFailed) return failed(AssetUpdateError::CreateFile, "cannot unpack: " + why);
        // Only the manager writes its record: a package entry of that name is not content.
        if (fs::symlink_status(staging() + "/" + kVersionRecord, ec).type() != fs::file_type::not_found)
            return failed(AssetUpdateError::Uncompress, std::string("package refused: it holds ") + kVersionRecord);
        // The record travels inside the staged folder: the version changes with the content.
        if (!durable::replaceFile(staging() + "/" + kVersionRecord, version, &why) ||
            !durable::switchFolder(staging(), storage, &why))
            return failed(AssetUpdateError::CreateFile, "cannot switch the new content in: " + why);
        return Outcome{true, {}, version};
    }

    // After the switch the staging folder holds the previous content; only a whole one (it
    // has its version record, written after every file) is worth going back to.
    void keepPreviousContent() const {
        std::error_code ec;
        if (!fs::exists(staging() + "/" + kVersionRecord, ec)) return;
        // A rename cannot replace a folder that has files in it, so the older copy goes first. If
        // the rename fails, run() deletes the staging folder and no previous content is kept.
        removeQuietly(previous());
        fs::rename(staging(), previous(), ec);
    }
};

// Trailing slashes are cut because Job appends suffixes to the path: "/data/content/" would give
// "/data/content/.staging", inside the folder instead of beside it. A lone "/" stays.
AssetUpdateManager::AssetUpdateManager(std::string packageUrl, std::string versionFileUrl, std::string storagePath)
    : packageUrl_(std::move(packageUrl)), versionFileUrl_(std::move(versionFileUrl)),
      storagePath_(std::move(storagePath)), publicKey_(defaultPublicKey()), alive_(std::make_shared<int>(0)) {
    while (storagePath_.size() > 1 && storagePath_.back() == '/') storagePath_.pop_back();
    durable::recoverFolder(storagePath_);
}

// The flag makes curl give up and the join waits for the thread, which still holds this. Calls
// already queued find alive_ expired and do nothing.
AssetUpdateManager::~AssetUpdateManager() {
    if (cancel_) cancel_->store(true);
    if (thread_.joinable()) thread_.join();
}

#ifdef MIRABEL_TRUST_DEV_UPDATE_KEY
const bool AssetUpdateManager::kTrustsDevelopmentKey = true;
#else
const bool AssetUpdateManager::kTrustsDevelopmentKey = false;
#endif

// Text that is malformed is logged and then treated like no text: the result is the development
// key if that is trusted, else no key.
std::optional<crypto::Ed25519Key> AssetUpdateManager::chooseKey(const char* hex, bool trustDevelopmentKey) {
    std::vector<uint8_t> bytes;
    if (!hex || !*hex || !crypto::fromHex(hex, bytes) || bytes.size() != 32) {
        if (hex && *hex) log("AssetUpdate: MIRABEL_UPDATE_PUBLIC_KEY is not 64 hex digits");
        if (!trustDevelopmentKey) return std::nullopt;
        crypto::fromHex(kDevelopmentKey, bytes);
    }
    crypto::Ed25519Key key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

std::optional<crypto::Ed25519Key> AssetUpdateManager::defaultPublicKey() {
#ifdef MIRABEL_UPDATE_PUBLIC_KEY
    const char* hex = MIRABEL_UPDATE_PUBLIC_KEY;
#else
    const char* hex = std::getenv("MIRABEL_UPDATE_PUBLIC_KEY");
#endif
    // Asked without the development key first, so the notice below appears only when no usable
    // deployment key exists.
    if (auto deployment = chooseKey(hex, false)) return deployment;
    static std::once_flag once;
    std::call_once(once, [] {
        log(kTrustsDevelopmentKey
                ? "AssetUpdate: no deployment key set; accepting packages signed with the development key"
                : "AssetUpdate: no deployment key (MIRABEL_UPDATE_PUBLIC_KEY) in this build; no content update is applied");
    });
    return chooseKey(nullptr, kTrustsDevelopmentKey);
}

std::string AssetUpdateManager::getVersion() const {
    // Only the two fields that installed() reads are filled. The record is read from disk on each
    // call.
    Job probe;
    probe.storage = storagePath_;
    probe.packagedVersion = packagedVersion_;
    return probe.installed().toString();
}

bool AssetUpdateManager::update() {
    if (running_) return false;
    // The last thread has posted its outcome but may not have been joined, and assigning to a
    // joinable std::thread ends the program.
    if (thread_.joinable()) thread_.join();
    running_ = true;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    ensureCurlReady();
    MainThreadQueue* queue = mainThreadQueue();
    // The check in post() runs on the main thread, just before the call. A strong reference here
    // would keep alive_ from expiring with the manager.
    std::weak_ptr<int> alive = alive_;
    auto post = [queue, alive](std::function<void()> fn) {
        queue->post([alive, fn] { if (alive.lock()) fn(); });
    };
    // Refused by the gate (which logs why): fails as if no server answered, nothing is sent.
    if (!isRequestAllowed(versionFileUrl_) || !isRequestAllowed(packageUrl_)) {
        // The error is queued, not delivered directly, so the delegate hears of it only after
        // update() has returned, as with a real transfer.
        std::promise<void> refused;
        posted_ = refused.get_future();
        post([this] { finish(false, AssetUpdateError::Network); });
        refused.set_value();
        return true;
    }
    Job job{packageUrl_, versionFileUrl_, storagePath_, connectTimeoutMs_, publicKey_, packagedVersion_, limits_, cancel_,
            [post, this](int percent) { post([this, percent] { if (delegate_) delegate_->onProgress(percent); }); },
            refusedVersion_, keepPrevious_};
    std::promise<void> done;
    posted_ = done.get_future();
    thread_ = std::thread([job = std::move(job), post, this, done = std::move(done)]() mutable {
        Outcome out = job.run();
        // A cancelled job reports nothing.
        if (!job.cancel->load()) post([this, out] { finish(out.success, out.code); });
        // Set after the post, so whoever waits on posted_ knows that the outcome is already in the
        // queue.
        done.set_value();
    });
    return true;
}

// True means queued, not delivered: running_ stays true until the main thread runs finish(). False
// also when no update was ever started.
bool AssetUpdateManager::waitForOutcome(double seconds) {
    return posted_.valid() && posted_.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}

void AssetUpdateManager::waitForOutcome() {
    if (posted_.valid()) posted_.wait();
}

void AssetUpdateManager::finish(bool success, AssetUpdateError code) {
    // Cleared before the delegate is called, so it may start the next update from within its
    // callback.
    running_ = false;
    if (!delegate_) return;
    if (success) delegate_->onSuccess(); else delegate_->onError(code);
}

}  // namespace eng
