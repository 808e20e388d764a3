#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/kit/ZenoNetwork.h"

// One file download in flight into the cache folder, with the kit's time-out. Codes as
// for ZenoNetwork; 102 when the body could not be written (no partial file stays).
class ZenoDownloader : public eng::Ref {
public:
    static constexpr size_t kDefaultMaxBytes = 4u << 20;

    // `fileName` is a plain name inside the cache folder. Null when the download could
    // not be started (not an http(s) URL, a name with a folder in it): nothing is called back.
    static ZenoDownloader* downloadFile(const char* url, const char* fileName, ZenoCallback callback,
                                        float timeout = 30.0f, size_t maxBytes = kDefaultMaxBytes);
    static void cancelDownload(ZenoDownloader* downloader);
    static void cancelAllDownloader();
    static void checkTimeOutList(float dt);
    static size_t pendingCount();

    void onDownloadRequestCompleted(eng::HttpResponse* response);
    const std::string& getFileName() const { return fileName_; }
    // Names this download in answers that come back from the kit's worker thread.
    uint64_t getSerial() const { return serial_; }

    ZenoDownloader() = default;
    ~ZenoDownloader() override;
    bool init() { return true; }

    static std::vector<eng::RefPtr<ZenoDownloader>> curDownloadList;
    static std::mutex m1;

private:
    // Replaces the file with the body; false when it cannot be written (nothing stays then).
    static bool writeBody(const std::string& path, const std::vector<char>& body);
    void finish(int code);
    void dropEngineRequest();

    std::string url_;
    std::string fileName_;
    ZenoCallback callback_;
    float timeout_ = 30.0f;
    float elapsed_ = 0.0f;
    uint64_t serial_ = 0;
    eng::RefPtr<eng::HttpRequest> engineRequest_;
};
