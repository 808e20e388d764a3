#include "game/kit/KitPictureLoader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TextureCache.h"

namespace {
enum class Kind { Unknown, Png, Jpeg, Webp, Tiff, Gif };

Kind sniff(const std::vector<uint8_t>& b) {
    auto starts = [&b](std::initializer_list<uint8_t> sig, size_t at = 0) {
        if (b.size() < at + sig.size()) return false;
        size_t i = at;
        for (uint8_t c : sig)
            if (b[i++] != c) return false;
        return true;
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return Kind::Png;
    if (starts({0xFF, 0xD8, 0xFF})) return Kind::Jpeg;
    if (starts({'R', 'I', 'F', 'F'}) && starts({'W', 'E', 'B', 'P'}, 8)) return Kind::Webp;
    if (starts({'I', 'I', 0x2A, 0x00}) || starts({'M', 'M', 0x00, 0x2A})) return Kind::Tiff;
    if (starts({'G', 'I', 'F', '8'})) return Kind::Gif;
    return Kind::Unknown;
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Width and height from the header, where the format makes that cheap; false if unknown.
bool headerSize(const std::vector<uint8_t>& b, Kind kind, uint32_t& w, uint32_t& h) {
    if (kind == Kind::Png && b.size() >= 24) {
        w = be32(b, 16);
        h = be32(b, 20);
        return true;
    }
    if (kind != Kind::Jpeg) return false;
    for (size_t i = 2; i + 9 < b.size();) {
        if (b[i] != 0xFF) return false;
        uint8_t marker = b[i + 1];
        size_t len = size_t(b[i + 2]) << 8 | b[i + 3];
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            h = uint32_t(b[i + 5]) << 8 | b[i + 6];
            w = uint32_t(b[i + 7]) << 8 | b[i + 8];
            return true;
        }
        i += 2 + len;
    }
    return false;
}
}  // namespace

struct KitPictureLoader::Core {
    struct Job {
        std::string fullPath;
        std::function<void(bool)> done;  // empty for plain texture loads
        eng::Scheduler* scheduler;
        std::function<bool()> work;  // set for file work that is not a picture
    };
    std::mutex mutex;
    std::condition_variable cv, idleCv;
    std::deque<Job> jobs;
    std::set<std::string> pending, rejected;
    bool stop = false, busy = false;
    std::thread worker;
};

namespace {
std::unique_ptr<KitPictureLoader>& holder() {
    static std::unique_ptr<KitPictureLoader> instance;
    return instance;
}
}  // namespace

KitPictureLoader& KitPictureLoader::getInstance() {
    if (!holder()) holder().reset(new KitPictureLoader());
    return *holder();
}

void KitPictureLoader::destroyInstance() { holder().reset(); }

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
    std::shared_ptr<Core> core = core_;
    core_->worker = std::thread([core] {
        for (;;) {
            Core::Job job;
            {
                std::unique_lock<std::mutex> lock(core->mutex);
                core->busy = false;
                core->idleCv.notify_all();
                core->cv.wait(lock, [&] { return core->stop || !core->jobs.empty(); });
                if (core->stop) break;
                job = std::move(core->jobs.front());
                core->jobs.pop_front();
                core->busy = true;
            }
            if (job.work) {
                bool ok = job.work();
                std::weak_ptr<Core> weak = core;
                job.scheduler->performFunctionInMainThread([weak, done = job.done, ok] {
                    std::shared_ptr<Core> live = weak.lock();
                    if (live && !live->stop && done) done(ok);
                });
                continue;
            }
            std::vector<uint8_t> bytes;
            std::string why = "unreadable";
            auto image = std::make_shared<eng::Image>();
            bool ok = eng::FileUtils::getInstance()->readFile(job.fullPath, bytes) && checkBytes(bytes, why);
            if (ok && !image->initWithBytes(bytes.data(), bytes.size())) {
                ok = false;
                why = "not decodable (damaged or cut short)";
            }
            if (ok && (image->width() > kMaxSide || image->height() > kMaxSide)) {
                ok = false;
                why = "too large once decoded";
            }
            std::weak_ptr<Core> weak = core;
            job.scheduler->performFunctionInMainThread([weak, job, image, ok, why] {
                std::shared_ptr<Core> live = weak.lock();
                if (!live) return;
                {
                    std::lock_guard<std::mutex> lock(live->mutex);
                    if (live->stop) return;
                    live->pending.erase(job.fullPath);
                    if (!ok) live->rejected.insert(job.fullPath);
                }
                if (ok) eng::TextureCache::getInstance()->addImage(*image, job.fullPath);
                else {
                    eng::log("picture %s rejected: %s", job.fullPath.c_str(), why.c_str());
                    eng::FileUtils::getInstance()->removeFile(job.fullPath);
                }
                if (job.done) job.done(ok);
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
        core_->stop = true;
    }
    core_->cv.notify_all();
    if (core_->worker.joinable()) core_->worker.join();
}

eng::Texture2D* KitPictureLoader::texture(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    std::string full = eng::FileUtils::getInstance()->getCachePath() + fileName;
    if (eng::Texture2D* t = eng::TextureCache::getInstance()->getTextureForKey(full)) return t;
    std::lock_guard<std::mutex> lock(core_->mutex);
    if (core_->pending.count(full) || core_->rejected.count(full)) return nullptr;
    if (!eng::FileUtils::getInstance()->isFileExist(full)) return nullptr;
    core_->pending.insert(full);
    core_->jobs.push_back({full, {}, eng::mainThreadScheduler(), {}});
    core_->cv.notify_all();
    return nullptr;
}

void KitPictureLoader::verify(const std::string& fileName, std::function<void(bool)> done) {
    std::string full = eng::FileUtils::getInstance()->getCachePath() + fileName;
    // A new download of the same name replaces whatever was decoded or refused before.
    eng::TextureCache::getInstance()->removeTextureForKey(full);
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->rejected.erase(full);
    core_->pending.insert(full);
    core_->jobs.push_back({full, std::move(done), eng::mainThreadScheduler(), {}});
    core_->cv.notify_all();
}

bool KitPictureLoader::waitIdle(double seconds) {
    std::unique_lock<std::mutex> lock(core_->mutex);
    return core_->idleCv.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [this] { return core_->jobs.empty() && !core_->busy; });
}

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
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->rejected.erase(full);
    core_->pending.insert(full);
    core_->jobs.push_back({full, [full, done](bool ok) {
                               done(ok ? eng::TextureCache::getInstance()->getTextureForKey(full) : nullptr);
                           },
                           eng::mainThreadScheduler(), {}});
    core_->cv.notify_all();
}

bool KitPictureLoader::isIdle() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->jobs.empty() && !core_->busy && core_->pending.empty();
}

void KitPictureLoader::runInBackground(std::function<bool()> work, std::function<void(bool)> done) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->jobs.push_back({"", std::move(done), eng::mainThreadScheduler(), std::move(work)});
    core_->cv.notify_all();
}
