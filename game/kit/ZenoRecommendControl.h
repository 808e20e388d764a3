#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/kit/ZenoRecommendStorageInfo.h"

namespace eng {
class EventListenerKeyboard;
class Node;
}  // namespace eng
namespace tinyxml2 {
class XMLDocument;
}
class ZenoRecommendView;

// The maker's other games: a feed downloaded at every start, at most 20 games kept with two
// pictures each (fetched one game at a time), a corner view and the quit dialog that show a
// random ready game other than this app.
class ZenoRecommendControl : public eng::Ref {
public:
    static ZenoRecommendControl* getInstance();
    static void reset();
    virtual bool init() { return true; }
    ~ZenoRecommendControl() override;

    void initRecommendInfos(const std::string& ownId);
    void requestRecomdInfo();
    void onZenoRecomdInfoRequestCallBack(int code, const char* text);
    void parseRecomdInfo(const char* json);
    // Merges a feed into the list without fetching anything; false when it is not a feed.
    bool mergeFeed(const char* json);

    void addLocalRecomInfo(ZenoRecommendStorageInfo* info);
    ZenoRecommendStorageInfo* getRecomInfoByID(const std::string& id);
    void clearRecomInfos();

    void loadLocalRecomInfos();
    void checkRecomLocalStorageFiles();
    void saveLocalRecomInfos();
    void createDefaultRecomInfoXmlDoc();
    static std::string getImageFileFormat(const std::string& url);

    void onHandleDownloadFiles();
    void startDownloadTagRecomTriIcon();
    void onDownloadTriIconCallback(int code, const char* fileName);
    void startDownloadTagRectImage();
    void onDownloadRectImageCallback(int code, const char* fileName);
    void onDownloadTagRecomInfoDone(ZenoRecommendStorageInfo* info);

    void onSecondUpdate(float dt);
    void onRefreshTriReconmend();
    void showTriRecommend(eng::Node* parent, int zOrder);
    void hideTriRecommend();
    void setViewScale(float scale);
    void showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard);

    const std::vector<eng::RefPtr<ZenoRecommendStorageInfo>>& getRecomInfos() const { return infos_; }
    ZenoRecommendView* getCornerView() const { return cornerView_.get(); }
    ZenoRecommendStorageInfo* getDownloadingInfo() const { return current_; }

    static constexpr const char* kIndexFile = "ZenoRecomInfos.xml";
    static constexpr const char* kFeedPath = "/recommend/more_android.json";
    static constexpr size_t kMaxGames = 20;

    ZenoRecommendControl();

private:
    void tellNamedPictures() const;
    std::string indexPath() const;
    std::string indexText() const;
    // Ready games other than this app.
    std::vector<ZenoRecommendStorageInfo*> candidates() const;
    bool startPicture(const std::string& url, bool corner);

    std::mutex mutex_;
    bool feedInFlight_ = false;
    ZenoRecommendStorageInfo* current_ = nullptr;
    bool downloadInFlight_ = false;
    bool tickScheduled_ = false;
    float viewScale_ = 1.0f;
    std::string ownId_;
    std::vector<eng::RefPtr<ZenoRecommendStorageInfo>> infos_;
    std::unique_ptr<tinyxml2::XMLDocument> indexDoc_;
    float countdown_ = 0.0f, interval_ = 60.0f;
    eng::RefPtr<ZenoRecommendView> cornerView_;
};
