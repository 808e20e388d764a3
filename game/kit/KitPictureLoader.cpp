/*
 * Decodes downloaded pictures and runs file writes on one worker thread, so the main thread need
 * not wait for them. queue() and writeInBackground() note the callback in `waiting` under an id
 * and push a plain Job. The worker runs it and posts a Result to the main thread, where deliver()
 * looks up the id, fills the texture cache or removes a refused file, and calls back. The mutex
 * guards the job queue, the path sets and the flags; `waiting` and `nextId` have no lock, so calls
 * that touch them belong on the main thread.
 */
#include "game/kit/KitPictureLoader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TextureCache.h"
#include "game/services/SingleInstance.h"

namespace {
enum class Kind { Unknown, Png, Jpeg, Webp, Tiff, Gif };

// Goes by the first bytes, not by the file's extension. GIF has a kind of its own so that
// checkBytes() can name it when refusing.
Kind sniff(const std::vector<uint8_t>& b) {
    auto starts = [&b](std::initializer_list<uint8_t> sig, size_t at = 0) {
        // The length test comes first, so short or empty input ends as Unknown and is not read
        // past its end.
        if (b.size() < at + sig.size()) return false;
        size_t i = at;
        for (uint8_t c : sig)
            if (b[i++] != c) return false;
        return true;
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return Kind::Png;
    if (starts({0xFF, 0xD8, 0xFF})) return Kind::Jpeg;
    // Bytes 4 to 7 hold the RIFF length, hence the second look at offset 8.
    if (starts({'R', 'I', 'F', 'F'}) && starts({'W', 'E', 'B', 'P'}, 8)) return Kind::Webp;
    if (starts({'I', 'I', 0x2A, 0x00}) || starts({'M', 'M', 0x00, 0x2A})) return Kind::Tiff;
    if (starts({'G', 'I', 'F', '8'})) return Kind::Gif;
    return Kind::Unknown;
}

// The caller makes sure that at + 3 lies inside the buffer.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Width and height from the header, where the format makes that cheap; false if unknown.
bool headerSize(const std::vector<uint8_t>& b, Kind kind, uint32_t& w, uint32_t& h) {
    // Eight signature bytes, four of chunk length and four of chunk type put the width at 16 and
    // the height at 20, so 24 bytes are enough.
    if (kind == Kind::Png && b.size() >= 24) {
        w = be32(b, 16);
        h = be32(b, 20);
        return true;
    }
    if (kind != Kind::Jpeg) return false;
    // Walks the JPEG segments from just past the two-byte start marker; the bound keeps the reads,
    // up to i + 8, inside the buffer.
    for (size_t i = 2; i + 9 < b.size();) {
        if (b[i] != 0xFF) return false;
        uint8_t marker = b[i + 1];
        size_t len = size_t(b[i + 2]) << 8 | b[i + 3];
        // C0 to CF are frame headers apart from C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditions).
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // One precision byte lies between the length and the height.
            h = uint32_t(b[i + 5]) << 8 | b[i + 6];
            w = uint32_t(b[i + 7]) << 8 | b[i + 8];
            return true;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        i += 2 + len;
    }
    return false;
}
}  // namespace

struct KitPictureLoader::Core {
    // What the worker is given: plain data, nothing reference-counted.
    struct Job {
        uint64_t id = 0;
        std::string fullPath;
        FileWriter write = nullptr;  // set for file work that is not a picture
        std::vector<char> bytes;     // what `write` writes
        eng::Scheduler* scheduler = nullptr;
    };
    // What the worker hands back, as plain data too.
    struct Result {
        uint64_t id = 0;
        std::string fullPath;
        bool picture = false, ok = false;
        std::string why;
        std::shared_ptr<eng::Image> image;
    };
    // Main thread only: what each job's result is for.
    struct Waiting {
        std::function<void(bool)> done;
        bool keepTexture = false;
        std::string fullPath;
    };

    std::mutex mutex;
    std::condition_variable cv, idleCv;
    std::deque<Job> jobs;
    // Full paths of pictures queued or being decoded, and of pictures refused; texture() queues
    // neither again. File writes enter neither set.
    std::set<std::string> pending, rejected;
    // `busy` covers the job already taken from the queue; without it an empty queue would look
    // idle too early.
    bool stop = false, busy = false;
    std::thread worker;
    std::unordered_map<uint64_t, Waiting> waiting;
    uint64_t nextId = 1;

    static Result run(Job& job);
    void deliver(Result& result);
};

// Runs on the worker and touches no member of Core, so it needs no lock.
KitPictureLoader::Core::Result KitPictureLoader::Core::run(Job& job) {
    Result r;
    r.id = job.id;
    r.fullPath = job.fullPath;
    if (job.write) {
        r.ok = job.write(job.fullPath, job.bytes);
        return r;
    }
    r.picture = true;
    std::vector<uint8_t> bytes;
    // Stands if readFile fails; checkBytes() replaces it with its own reason.
    r.why = "unreadable";
    r.image = std::make_shared<eng::Image>();
    r.ok = eng::FileUtils::getInstance()->readFile(job.fullPath, bytes) && checkBytes(bytes, r.why);
    if (r.ok && !r.image->initWithBytes(bytes.data(), bytes.size())) {
        r.ok = false;
        r.why = "not decodable (damaged or cut short)";
    }
    // Catches what checkBytes() lets through, such as WebP and TIFF, whose size is not read from
    // the header.
    if (r.ok && (r.image->width() > kMaxSide || r.image->height() > kMaxSide)) {
        r.ok = false;
        r.why = "too large once decoded";
    }
    return r;
}

void KitPictureLoader::Core::deliver(Result& r) {
    {
        // Held for this block alone: `done` below may call texture(), verify() or load(), which
        // lock the same mutex.
        std::lock_guard<std::mutex> lock(mutex);
        if (stop) return;
        if (r.picture) {
            pending.erase(r.fullPath);
            if (!r.ok) rejected.insert(r.fullPath);
        }
    }
    auto it = waiting.find(r.id);
    if (it == waiting.end()) return;
    // Taken out of the map before `done` runs, because `done` may queue more work and so change
    // the map.
    Waiting w = std::move(it->second);
    waiting.erase(it);
    // Comes before `done`, since load() looks the texture up from its callback.
    if (r.picture && r.ok && w.keepTexture) eng::TextureCache::getInstance()->addImage(*r.image, r.fullPath);
    if (r.picture && !r.ok) {
        eng::log("picture %s rejected: %s", r.fullPath.c_str(), r.why.c_str());
        eng::FileUtils::getInstance()->removeFile(r.fullPath);
    }
    r.image.reset();
    if (w.done) w.done(r.ok);
}

namespace {
// A run that ends without the teardown (the desktop shell) still lets the caches' last queued
// writes reach the disk: made after the first loader, so it goes before what the loader used.
struct FinishAtExit {
    ~FinishAtExit() { KitPictureLoader::reset(); }
};
}  // namespace

KitPictureLoader& KitPictureLoader::getInstance() {
    KitPictureLoader* loader = SingleInstance<KitPictureLoader>::get([] { return new KitPictureLoader(); });
    static FinishAtExit finisher;
    return *loader;
}

void KitPictureLoader::reset() { SingleInstance<KitPictureLoader>::reset(); }

// Cheap tests first: byte count, signature, then pixel size where the header gives it. An unknown
// pixel size passes, and run() checks it after decoding. `why` is written just on refusal.
bool KitPictureLoader::checkBytes(const std::vector<uint8_t>& bytes, std::string& why) {
    if (bytes.size() > kMaxBytes) {
        why = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    Kind kind = sniff(bytes);
    if (kind == Kind::Unknown || kind == Kind::Gif) {
        why = kind == Kind::Gif ? "a GIF" : "not a picture";
        return false;
    }
    uint32_t w = 0, h = 0;
    if (headerSize(bytes, kind, w, h) && (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide))) {
        why = "of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    return true;
}

KitPictureLoader::KitPictureLoader() : core_(std::make_shared<Core>()) {
    // The worker holds the core by a plain pointer (the destructor joins it first) and
    // posts results that hold it weakly: no result outlives the loader.
    Core* core = core_.get();
    std::weak_ptr<Core> weak = core_;
    core_->worker = std::thread([core, weak] {
        for (;;) {
            Core::Job job;
            {
                std::unique_lock<std::mutex> lock(core->mutex);
                // Reached at the start and after each job, so waitIdle() wakes once a job's result
                // has been posted, which is not yet delivered.
                core->busy = false;
                core->idleCv.notify_all();
                core->cv.wait(lock, [&] { return core->stop || !core->jobs.empty(); });
                // Stop wins over queued jobs: what is still in the queue is dropped.
                if (core->stop) break;
                job = std::move(core->jobs.front());
                core->jobs.pop_front();
                core->busy = true;
            }
            // Runs outside the lock, so the main thread can go on queueing while a picture
            // decodes.
            auto result = std::make_shared<Core::Result>(Core::run(job));
            job.scheduler->performFunctionInMainThread([weak, result] {
                if (std::shared_ptr<Core> live = weak.lock()) live->deliver(*result);
            });
        }
        eng::Image::releaseThreadState();
    });
}

KitPictureLoader::~KitPictureLoader() {
    // Queued file writes (the caches' last saves) still reach the disk.
    waitIdle(5.0);
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        // Set under the lock, or the worker could miss the wake-up between its test and its sleep,
        // and join() would wait for good.
        core_->stop = true;
    }
    core_->cv.notify_all();
    // Waits for the job in hand even when the five seconds above ran out.
    if (core_->worker.joinable()) core_->worker.join();
    // The callbacks go here, on the main thread, whatever they hold.
    core_->waiting.clear();
}

uint64_t KitPictureLoader::queue(std::string fullPath, bool keepTexture, std::function<void(bool)> done) {
    uint64_t id = core_->nextId++;
    core_->waiting[id] = {std::move(done), keepTexture, fullPath};
    Core::Job job;
    job.id = id;
    job.fullPath = std::move(fullPath);
    // Fetched on the calling thread and carried in the job, so the worker need not look it up.
    job.scheduler = eng::mainThreadScheduler();
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->pending.insert(job.fullPath);
    core_->jobs.push_back(std::move(job));
    core_->cv.notify_all();
    return id;
}

// Does not wait for a decode: the first call queues the file and gives null, and a later call
// finds the texture in the cache. Asking every frame is fine, since `pending` and `rejected` keep
// the file from being queued again.
eng::Texture2D* KitPictureLoader::texture(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    std::string full = eng::FileUtils::getInstance()->getCachePath() + fileName;
    if (eng::Texture2D* t = eng::TextureCache::getInstance()->getTextureForKey(full)) return t;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        if (core_->pending.count(full) || core_->rejected.count(full)) return nullptr;
    }
    if (!eng::FileUtils::getInstance()->isFileExist(full)) return nullptr;
    queue(full, true, {});
    return nullptr;
}

// Reports the verdict to `done` from deliver(); with keepTexture false the picture is decoded just
// to check it and then dropped.
void KitPictureLoader::verify(const std::string& fileName, bool keepTexture, std::function<void(bool)> done) {
    std::string full = eng::FileUtils::getInstance()->getCachePath() + fileName;
    // A new download of the same name replaces whatever was decoded or refused before.
    eng::TextureCache::getInstance()->removeTextureForKey(full);
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->rejected.erase(full);
    }
    queue(full, keepTexture, std::move(done));
}

void KitPictureLoader::release(const std::string& fileName) {
    if (fileName.empty()) return;
    std::string full = eng::FileUtils::getInstance()->getCachePath() + fileName;
    eng::TextureCache::getInstance()->removeTextureForKey(full);
    // A decode still on its way for a view that moved on is not kept either; one that a
    // caller waits for (load) still is.
    for (auto& [id, w] : core_->waiting)
        if (w.fullPath == full && !w.done) w.keepTexture = false;
}

size_t KitPictureLoader::cachedPictureCount() {
    const std::string folder = eng::FileUtils::getInstance()->getCachePath();
    size_t n = 0;
    // deliver() adds textures under their full path, so a key that begins with the cache folder is
    // counted.
    for (const std::string& key : eng::TextureCache::getInstance()->getTextureKeys())
        if (key.compare(0, folder.size(), folder) == 0) ++n;
    return n;
}

// False when the time runs out. True means the worker has finished, though callbacks may still be
// due, because they wait for their turn on the main thread.
bool KitPictureLoader::waitIdle(double seconds) {
    std::unique_lock<std::mutex> lock(core_->mutex);
    return core_->idleCv.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [this] { return core_->jobs.empty() && !core_->busy; });
}

// `done` runs before load() returns if the texture is cached or the file is absent, otherwise
// later from deliver().
void KitPictureLoader::load(const std::string& fileName, std::function<void(eng::Texture2D*)> done) {
    if (eng::Texture2D* t = texture(fileName)) {
        done(t);
        return;
    }
    std::string full = eng::FileUtils::getInstance()->getCachePath() + fileName;
    if (!eng::FileUtils::getInstance()->isFileExist(full)) {
        done(nullptr);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        // An explicit request gives a refused path another try, which texture() does not.
        core_->rejected.erase(full);
    }
    queue(full, true, [full, done](bool ok) {
        done(ok ? eng::TextureCache::getInstance()->getTextureForKey(full) : nullptr);
    });
}

bool KitPictureLoader::isIdle() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    // `pending` is emptied by deliver(), so true also means that picture results have arrived.
    // Writes are not in that set, and their callbacks may still be due.
    return core_->jobs.empty() && !core_->busy && core_->pending.empty();
}

// Shares the queue and the single worker with the pictures, so writes happen in the order they
// were queued. `write` runs on the worker and must not be null, or run() would take the job for a
// picture.
void KitPictureLoader::writeInBackground(std::string path, std::vector<char> bytes, FileWriter write,
                                         std::function<void(bool)> done) {
    uint64_t id = core_->nextId++;
    // The empty path keeps release() from matching a write.
    core_->waiting[id] = {std::move(done), false, ""};
    Core::Job job;
    job.id = id;
    job.fullPath = std::move(path);
    job.write = write;
    job.bytes = std::move(bytes);
    job.scheduler = eng::mainThreadScheduler();
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->jobs.push_back(std::move(job));
    core_->cv.notify_all();
}
