#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/kit/ZenoAdsRecords.h"
#include "game/kit/ZenoProperty.h"

namespace eng {
class Node;
}
namespace tinyxml2 {
// Enough for the cacheDoc_ pointer, provided the destructor stays out of this header: deleting the
// document needs the full tinyxml2 type, so an inline destructor would not compile in files that
// include only this header.
class XMLDocument;
}
class ZenoAdsView;

// Names a kind of slot, while the similarly named ZenoAdsSize is a record with a width and a
// height. The enum is unscoped, so its values convert to int without a cast.
enum ZenoAdsSizes { kZenoAdsBanner = 0, kZenoAdsFullScreen = 1 };

// Chooses, once per refresh interval, which network fills the banner (the house ad or a
// platform network the host shows), prepares one full-screen house ad ahead and shows it on
// request. Settings are downloaded at every start and used from the next one; built-in
// defaults stand in until then. House-ad pictures are cached, at most 20.
class ZenoAdsControl : public eng::Ref {
public:
    static ZenoAdsControl* getInstance();
    static void reset();
    virtual bool init() { return true; }
    ~ZenoAdsControl() override;

    ZENO_PROPERTY(float, RefreshInterval)
    ZENO_PROPERTY(float, IntervalAfterFailed)
    ZENO_PROPERTY(float, FullScreenWait)
public:
    // The repeated public label above keeps these getters public whatever access section the
    // property macro ends in. Strings are returned by value, so a caller's copy stays valid after
    // a later answer replaces the member.
    std::string getAdditionalAppId() const { return additionalAppId_; }
    std::string getAdditionalUnitId() const { return additionalUnitId_; }
    std::string getZenoAdsServerUrl() const { return zenoAdsServerUrl_; }
    std::string getZenoAdsFullAdServerUrl() const { return zenoAdsFullAdServerUrl_; }
    std::string getZenoAdsBannerSizeName() const { return bannerSizeName_; }
    std::string getZenoAdsFullScreenSizeName() const { return fullScreenSizeName_; }
    bool getIsFullScreenAdReady() const { return fullScreenReady_; }
    std::string getDefPubcenterBannerID() const { return defPubcenterBannerID_; }
    std::string getDefPubcenterUnitID() const { return defPubcenterUnitID_; }
    bool getIsZenoAdsNow() const { return isZenoAdsNow_; }
    std::string getCurRequestAdClickUrl() const { return curClickUrl_; }
    std::string getZenoAdsServerImgUrl() const { return curImgUrl_; }
    std::string getZenoFullScreenAdClickUrl() const { return fullClickUrl_; }
    std::string getZenoFullScreenAdImgUrl() const { return fullImgUrl_; }
    std::string getZenoFullScreenLocalFile() const { return fullLocalFile_; }

    void initAdControl(std::function<void(bool)> bannerRefreshed, bool testMode);
    void onSecondEvent(float dt);
    void refreshAd();
    void requestZenoAds(ZenoAdsSize* size);
    void onZenoAdRequestCallBack(int code, const char* text);
    void parseZenoAdInfo(ZenoAdsSizes kind, const char* xml);
    // The click and picture URLs of a house-ad answer; false when it is not XML with a root.
    static bool readZenoAdInfo(const char* xml, std::string& click, std::string& image);
    void checkAdSetting();
    void startDownloadAdImg();
    void onDownloadAdImgCallback(int code, const char* fileName);

    void prepareFullScreenAd();
    ZenoAdsSize* getRandomFullScreenAdSize();
    void onZenoFullScreenAdRequestCallBack(int code, const char* text);
    void checkFullAdSetting();
    void startDownloadFullAdImg();
    void onDownloadFullAdImgCallback(int code, const char* fileName);
    void showFullScreenAd(eng::Node* parent);

    void requestXmlConfig();
    void onHttpRequestCompleted(int code, const char* text);
    void updateAdsConfig();
    bool parseAdsConfig(const char* xml, const int& length);
    void getDefaultAdConfig();

    int getTotalProb();
    // The banner refresh interval a settings file may ask for, held to [10, 3600] s.
    static constexpr float kMinRefreshInterval = 10.0f, kMaxRefreshInterval = 3600.0f;
    static float clampRefreshInterval(float seconds);
    ZenoAdsProbabilities* getRandomProb();
    AdTypeDesc* getADTypeDescByName(const std::string& name);
    ZenoAdsSize* getTagSizeBySizeType(AdTypeDesc* type, ZenoAdsSizes kind);

    void loadLocalAdInfos();
    void addLocalAdInfo(ZenoAdsAdStorageInfo* info);
    void checkLocalStorageFiles();
    void saveLocalAdInfos();
    void createDefaultAdInfoXmlDoc();
    ZenoAdsAdStorageInfo* getAdInfoByUrl(const std::string& url);
    static std::string getImageFileFormat(const std::string& url);

    void setBannerViewVisible(bool visible);
    // Reports the control's own flag and does not ask the view, so it works before a view exists.
    // Calling setAdVisible on the view directly does not change this flag.
    bool isBannerViewVisible() const { return bannerVisible_; }
    void setBannerViewParent(eng::Node* parent);
    void setBannerViewPosMode(int mode);
    int getBannerViewPosMode() const;
    // A point set here lasts only while the view is in mode 0. In modes 1 to 6 the view computes
    // its position again each time it installs a new picture.
    void setBannerViewPos(eng::Vec2 point);
    eng::Vec2 getBannerViewPos() const;

    // Null while no view is stored. The pointer is lent: the control keeps its own reference to
    // the view.
    ZenoAdsView* getBannerView() const { return bannerView_.get(); }
    // This and the other vector getters return the live member, not a copy. Do not keep the
    // reference or an iterator across a change to the settings or the cache, because changing a
    // vector can invalidate iterators into it.
    const std::vector<eng::RefPtr<ZenoAdsCulture>>& getCultures() const { return cultures_; }
    ZenoAdsCulture* getCurrentCulture() const { return curCulture_; }
    const std::vector<eng::RefPtr<AdTypeDesc>>& getAdTypes() const { return adTypes_; }
    const std::vector<eng::RefPtr<ZenoAdsSize>>& getFullScreenSizes() const { return fullScreenSizes_; }
    const std::vector<eng::RefPtr<ZenoAdsAdStorageInfo>>& getLocalAdInfos() const { return localInfos_; }
    const std::string& getSettingsUrl() const { return settingsUrl_; }

    static constexpr const char* kSettingsFile = "ZenoAdSettings.xml";
    static constexpr const char* kCacheFile = "ZenoAdsLocal.xml";
    // Being size_t, it compares with a vector's size() without mixing signed and unsigned values.
    static constexpr size_t kMaxCachedPictures = 20;

    ZenoAdsControl();

private:
    std::string indexPath() const;
    std::string indexText() const;
    void clearSettings();
    std::string sizeQuery(ZenoAdsSize* size) const;
    void downloadPicture(const std::string& url, bool fullScreen);

    std::string additionalAppId_, additionalUnitId_, zenoAdsServerUrl_, zenoAdsFullAdServerUrl_, bannerSizeName_,
        fullScreenSizeName_, defPubcenterBannerID_, defPubcenterUnitID_, curClickUrl_, curImgUrl_, fullClickUrl_,
        fullImgUrl_, fullLocalFile_;
    bool fullScreenReady_ = false, isZenoAdsNow_ = false;

    // Plain pointer that keeps nothing alive, as is curCulture_ below. It is valid only while a
    // counted reference, such as one in adTypes_, holds the record, so code that empties the
    // vector must also reset the pointer.
    AdTypeDesc* curAdType_ = nullptr;
    eng::RefPtr<ZenoAdsView> bannerView_;
    // Separate locks, so work on one answer or picture need not block another. A std::mutex is not
    // recursive: a method that holds one must not call another method that locks the same one.
    std::mutex settingsMutex_, bannerResponseMutex_, fullResponseMutex_, bannerPictureMutex_, fullPictureMutex_,
        cacheMutex_;
    std::vector<eng::RefPtr<ZenoAdsSize>> fullScreenSizes_;
    std::vector<eng::RefPtr<ZenoAdsCulture>> cultures_;
    std::vector<eng::RefPtr<AdTypeDesc>> adTypes_;
    ZenoAdsCulture* curCulture_ = nullptr;
    std::vector<eng::RefPtr<ZenoAdsAdStorageInfo>> localInfos_;
    std::string settingsUrl_;
    std::string settingsFileName_ = kSettingsFile;
    std::unique_ptr<tinyxml2::XMLDocument> cacheDoc_;
    std::string bannerFileName_, fullFileName_;
    float refreshCountdown_ = 0.0f;
    bool bannerVisible_ = false;
    // May be empty, and calling an empty std::function throws, so test it before the call.
    std::function<void(bool)> bannerRefreshed_;
    bool testMode_ = false;
    // One flag for each kind of transfer, so a running banner request can be told apart from a
    // running full-screen or settings request.
    bool settingsInFlight_ = false, bannerInFlight_ = false, fullInFlight_ = false, bannerPictureInFlight_ = false,
         fullPictureInFlight_ = false;
    bool tickScheduled_ = false;
};
