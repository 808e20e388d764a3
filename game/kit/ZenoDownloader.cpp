/*
 * Fetches files over HTTP into the cache folder and tells a callback how each attempt ended.
 * curDownloadList, guarded by m1, decides which downloads are alive: downloadFile adds an entry,
 * the HTTP answer leads to a write on a worker, and finish calls back and removes it. Cancelling
 * and timing out take the entry off the list first, so a late answer finds nothing to report to.
 * The lock is held for list work only, never while a callback runs.
 */
#include "game/kit/ZenoDownloader.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/kit/KitPictureLoader.h"

std::vector<eng::RefPtr<ZenoDownloader>> ZenoDownloader::curDownloadList;
std::mutex ZenoDownloader::m1;

namespace {
// The name is appended to the cache path, so "a/b.png" or ".." would lead out of that folder or to
// no file.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

bool inList(const ZenoDownloader* d) {
    std::lock_guard<std::mutex> lock(ZenoDownloader::m1);
    return std::find(ZenoDownloader::curDownloadList.begin(), ZenoDownloader::curDownloadList.end(), d) !=
           ZenoDownloader::curDownloadList.end();
}

// The live downloader with that serial, or null: answers from the worker name downloads by
// serial, so a download cancelled (and maybe freed) meanwhile is simply not found.
eng::RefPtr<ZenoDownloader> findBySerial(uint64_t serial) {
    std::lock_guard<std::mutex> lock(ZenoDownloader::m1);
    // Returns an owning reference taken under the lock, so the download stays alive after the lock
    // is released.
    for (auto& d : ZenoDownloader::curDownloadList)
        if (d->getSerial() == serial) return d;
    return nullptr;
}

// Erasing drops the list's reference, so callers hold one of their own while they still use the
// object.
void removeFromList(const ZenoDownloader* d) {
    std::lock_guard<std::mutex> lock(ZenoDownloader::m1);
    auto& list = ZenoDownloader::curDownloadList;
    auto it = std::find(list.begin(), list.end(), d);
    if (it != list.end()) list.erase(it);
}
}  // namespace

ZenoDownloader::~ZenoDownloader() = default;

// The list's reference keeps the download alive; a caller that needs the returned pointer after
// the download has ended has to hold its own.
ZenoDownloader* ZenoDownloader::downloadFile(const char* url, const char* fileName, ZenoCallback callback, float timeout,
                                             size_t maxBytes) {
    if (!url || !fileName || !isWebUrl(url) || !isPlainFileName(fileName)) return nullptr;
    ZenoDownloader* d = eng::createRef<ZenoDownloader>();
    d->url_ = url;
    d->fileName_ = fileName;
    d->callback_ = std::move(callback);
    d->timeout_ = timeout;
    static uint64_t nextSerial = 1;
    d->serial_ = nextSerial++;
    {
        // Listed before the request is sent, because onDownloadRequestCompleted ignores a download
        // it does not find in the list.
        std::lock_guard<std::mutex> lock(m1);
        curDownloadList.emplace_back(d);
    }
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setUrl(d->url_);
    request->setRequestType(eng::HttpRequest::Type::GET);
    request->setTag("downloader");
    request->setMaxBodyBytes(maxBytes);
    eng::RefPtr<ZenoDownloader> self(d);
    request->setResponseCallback([self](eng::HttpClient*, eng::HttpResponse* r) { self->onDownloadRequestCompleted(r); });
    d->engineRequest_ = request;
    eng::HttpClient::getInstance()->send(request);
    return d;
}

// The request's callback holds this object: cancelling and dropping it breaks the cycle.
void ZenoDownloader::dropEngineRequest() {
    if (!engineRequest_) return;
    eng::HttpClient::getInstance()->cancel(engineRequest_);
    engineRequest_.reset();
}

bool ZenoDownloader::writeBody(const std::string& path, const std::vector<char>& body) {
    auto* files = eng::FileUtils::getInstance();
    if (files->isFileExist(path)) files->removeFile(path);
    FILE* file = std::fopen(path.c_str(), "wb+");
    if (!file) return false;
    // An empty body writes nothing (its data pointer may be null, which fwrite must not get).
    bool written = body.empty() || std::fwrite(body.data(), 1, body.size(), file) == body.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can show up just here.
    // fclose stands first in the condition so that the file is closed after a failed write, too.
    written = std::fclose(file) == 0 && written;
    // A short write (disk full) would leave a torn picture that later loads half-drawn.
    if (!written) {
        files->removeFile(path);
        return false;
    }
    return files->isFileExist(path);
}

void ZenoDownloader::onDownloadRequestCompleted(eng::HttpResponse* response) {
    // The request's callback may hold the last reference, and resetting engineRequest_ below can
    // drop it.
    eng::RefPtr<ZenoDownloader> keep(this);
    // Cancelled or timed out before the answer came: nothing is written and no one is called.
    if (!inList(this)) return;
    engineRequest_.reset();
    if (!response || !response->isSucceed()) {
        finish(ZenoNetwork::kFailed);
        return;
    }
    // The body goes to disk on the kit's worker, which gets the path and the bytes only; the
    // answer follows on the main thread, unless the download was cancelled or timed out
    // meanwhile.
    std::string path = eng::FileUtils::getInstance()->getCachePath() + fileName_;
    // The serial is copied so that the answer need not hold the object. The download stays listed
    // during the write and its time-out keeps counting; a cancel at this stage stops the answer,
    // not the write.
    uint64_t serial = serial_;
    KitPictureLoader::getInstance().writeInBackground(path, response->getResponseData(), &ZenoDownloader::writeBody,
                                                      [serial](bool written) {
                                                          if (eng::RefPtr<ZenoDownloader> d = findBySerial(serial))
                                                              d->finish(written ? ZenoNetwork::kSuccess : ZenoNetwork::kNotWritten);
                                                      });
}

void ZenoDownloader::finish(int code) {
    eng::RefPtr<ZenoDownloader> keep(this);
    if (code == ZenoNetwork::kNotWritten) eng::log("can't write downloaded file %s", fileName_.c_str());
    // Called while the download is still listed, so pendingCount includes it here. The callback
    // may cancel this very download: keep holds the object, and the removal that follows then
    // finds nothing.
    if (callback_) callback_(code, fileName_.c_str());
    removeFromList(this);
}

// The callback is not called for a cancelled download, and one that has already ended is ignored.
// It leaves the list before the request is cancelled, so an answer caused by the cancel is
// dropped.
void ZenoDownloader::cancelDownload(ZenoDownloader* downloader) {
    eng::RefPtr<ZenoDownloader> keep(downloader);
    if (!inList(downloader)) return;
    removeFromList(downloader);
    downloader->dropEngineRequest();
}

void ZenoDownloader::cancelAllDownloader() {
    std::vector<eng::RefPtr<ZenoDownloader>> removed;
    {
        std::lock_guard<std::mutex> lock(m1);
        // Swapping empties the list under the lock and leaves the cancelling for afterwards. An
        // answer arriving from within cancel would lock m1 again through inList, and std::mutex is
        // not recursive.
        removed.swap(curDownloadList);
    }
    for (auto& d : removed) d->dropEngineRequest();
}

// Ages each listed download but expires at most one per call, the most recently started first. If
// three are overdue together, they are reported over three calls. With a 30 s time-out and 1 s
// steps, a download expires on the 30th call.
void ZenoDownloader::checkTimeOutList(float dt) {
    eng::RefPtr<ZenoDownloader> expired;
    {
        std::lock_guard<std::mutex> lock(m1);
        for (auto& d : curDownloadList) d->elapsed_ += dt;
        for (auto it = curDownloadList.rbegin(); it != curDownloadList.rend(); ++it)
            if ((*it)->elapsed_ >= (*it)->timeout_) {
                // Copied before the erase, which would otherwise drop what may be the last
                // reference.
                expired = *it;
                // A reverse iterator's base() points one element past it, so next(it).base() names
                // the same element. The erase invalidates the iterators, hence the break.
                curDownloadList.erase(std::next(it).base());
                break;
            }
    }
    if (!expired) return;
    expired->dropEngineRequest();
    // Runs after the lock is released, so the callback can start or cancel downloads. The file
    // name is empty on a time-out, unlike in finish.
    if (expired->callback_) expired->callback_(ZenoNetwork::kTimeOut, "");
}

// Includes downloads whose body has arrived but is still being written.
size_t ZenoDownloader::pendingCount() {
    std::lock_guard<std::mutex> lock(m1);
    return curDownloadList.size();
}
