/*
 * Chooses ads and fetches, checks and caches the pictures of house ads. initAdControl() loads
 * settings and picture index from disk, asks for newer settings and starts a one-second tick,
 * which calls refreshAd() when the interval has passed. Banner and full-screen ads take the same
 * path: a request, an XML answer with a click and a picture address, then a cached file or a
 * download that is recorded only after KitPictureLoader accepts it. In-flight flags hold each
 * stage to one request per kind, and pending callbacks keep the control alive through a RefPtr.
 */
#include "game/kit/ZenoAdsControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "game/kit/KitPictureFolder.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitSettings.h"
#include "game/kit/ZenoAdsFullScreenView.h"
#include "game/kit/ZenoAdsView.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/kit/ZenoCrypto.h"
#include "game/kit/ZenoDownloader.h"
#include "game/kit/ZenoKitFiles.h"
#include "game/services/SingleInstance.h"

namespace {
constexpr const char* kTickKey = "ZenoAdsControl::onSecondEvent";
constexpr const char* kHouseAd = "ZenoAd";
constexpr int kTag = 101;
// Upper limit for the settings file and for each house-ad answer.
constexpr size_t kMaxXmlBytes = 256u << 10;


std::string attr(const tinyxml2::XMLElement* e, const char* name) {
    // tinyxml2 returns null for an absent attribute, from which a std::string must not be built.
    const char* v = e->Attribute(name);
    return v ? v : "";
}
// Numbers come from a downloaded file: held to int's range, and summed wide (below).
int attrInt(const tinyxml2::XMLElement* e, const char* name) {
    // Text that is no number gives 0. Where long is wider than int, "3000000000" is held to
    // 2147483647 instead of wrapping to a negative number.
    long v = std::strtol(attr(e, name).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// Missing or unreadable text gives 0.
float attrFloat(const tinyxml2::XMLElement* e, const char* name) { return std::strtof(attr(e, name).c_str(), nullptr); }

ZenoAdsSize* makeSize(const char* wh, int w, int h, bool full, std::string appId = "", std::string secondary = "") {
    ZenoAdsSize* s = ZenoAdsSize::create();
    s->setWH(wh);
    s->setWidth(w);
    s->setHeight(h);
    s->setIsFullScreen(full);
    s->setAppID(std::move(appId));
    s->setSecondaryID(std::move(secondary));
    return s;
}

ZenoAdsProbabilities* makeEntry(const std::string& type, int weight, const std::string& alternate) {
    ZenoAdsProbabilities* p = ZenoAdsProbabilities::create();
    p->setAdType(type);
    p->setProbability(weight);
    p->setAlternateAdType(alternate);
    return p;
}

// A house-ad server address may name the size in its path with "{wh}", so that a static web
// server holds one answer file per size (docs/static-hosting.md); the query carries it too.
std::string withSizeInPath(std::string server, const std::string& wh) {
    // Only the first marker is replaced, the 4 being its length; an address without one comes back
    // unchanged.
    size_t at = server.find("{wh}");
    if (at != std::string::npos) server.replace(at, 4, ZenoBaseManagement::URLEncode(wh));
    return server;
}
}  // namespace

ZenoAdsControl* ZenoAdsControl::getInstance() {
    return SingleInstance<ZenoAdsControl>::get([] {
        auto* control = new ZenoAdsControl();
        control->init();
        return control;
    });
}

void ZenoAdsControl::reset() { SingleInstance<ZenoAdsControl>::reset(); }

// Starting values, which a settings file overrides one attribute at a time. getDefaultAdConfig()
// sets the same ones again, since an earlier file may have changed them.
ZenoAdsControl::ZenoAdsControl() {
    RefreshInterval_ = 60.0f;
    IntervalAfterFailed_ = 60.0f;
    FullScreenWait_ = 5.0f;
}

ZenoAdsControl::~ZenoAdsControl() {
    // The scheduler holds a function that calls into this object, so the tick has to go before the
    // object does.
    if (tickScheduled_)
        if (auto* director = eng::Director::getInstance()) director->getScheduler()->unschedule(kTickKey, this);
    // The last save happens now: nothing may be left queued behind a control that is gone.
    if (cacheDoc_) kitfiles::writeWhole(indexPath(), indexText());
    if (bannerView_) bannerView_->removeFromParentAndCleanup(true);
}

// May be called again: settings, index and callback are renewed, while banner view and tick are
// kept. The settings used now are those already on disk; the ones requested here serve a later
// call.
void ZenoAdsControl::initAdControl(std::function<void(bool)> bannerRefreshed, bool testMode) {
    testMode_ = testMode;
    bannerRefreshed_ = std::move(bannerRefreshed);
    std::string origin = KitSettings::getInstance().origin(KitSettings::AdSettings);
    std::string key = ZenoBaseManagement::URLEncode(ZenoBaseManagement::getInstance()->getAdSettingKey());
    // Without an origin, as in an offline run, the address stays empty and requestXmlConfig()
    // sends nothing.
    settingsUrl_ = origin.empty() ? "" : KitSettings::withSettingsPort(origin) + "/AdvertiseXml/xml.action?xmlFileName=" + key;
    // Set before updateAdsConfig(), which builds the path of the settings file from it.
    settingsFileName_ = kSettingsFile;
    if (!bannerView_) bannerView_ = ZenoAdsView::create();
    updateAdsConfig();
    loadLocalAdInfos();
    // Follows the loading, so that an index longer than the limit is trimmed and the names of the
    // remaining files are handed on.
    checkLocalStorageFiles();
    requestXmlConfig();
    // Starting at the full interval makes the first tick refresh: with 60 it counts to 61, which
    // is past the limit.
    refreshCountdown_ = RefreshInterval_;
    if (tickScheduled_) return;
    eng::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSecondEvent(dt); }, this, 1.0f, false,
                                                          kTickKey);
    tickScheduled_ = true;
}

void ZenoAdsControl::onSecondEvent(float dt) {
    // Despite its name this counts upwards, one per tick whatever `dt` is. After a reset to 0 and
    // with an interval of 60, the next refresh comes at tick 61.
    refreshCountdown_ += 1.0f;
    if (refreshCountdown_ > RefreshInterval_) {
        refreshCountdown_ = 0.0f;
        refreshAd();
    }
    if (bannerView_) bannerView_->onUpdateAdView(dt);
}

// ---- settings -------------------------------------------------------------------------

void ZenoAdsControl::requestXmlConfig() {
    if (settingsInFlight_ || settingsUrl_.empty()) return;
    eng::RefPtr<ZenoAdsControl> self(this);
    // The flag takes the result of starting the request, so one that did not start leaves the next
    // call free to try.
    settingsInFlight_ = ZenoNetwork::httpRequest(
        settingsUrl_.c_str(), [self](int code, const char* text) { self->onHttpRequestCompleted(code, text); }, kTag, 20.0f,
        kMaxXmlBytes);
}

// The answer is only stored, not applied: updateAdsConfig() reads the file at the next
// initAdControl(). The flag falls before the result is checked, so a failure doesn't block later
// requests.
void ZenoAdsControl::onHttpRequestCompleted(int code, const char* text) {
    settingsInFlight_ = false;
    if (code != ZenoNetwork::kSuccess) return;
    kitfiles::writeWholeInBackground(eng::FileUtils::getInstance()->getCachePath() + settingsFileName_, text ? text : "");
}

void ZenoAdsControl::updateAdsConfig() {
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getCachePath() + settingsFileName_;
    if (files->isFileExist(path)) {
        std::string text = files->getStringFromFile(path);
        int length = static_cast<int>(text.size());
        if (parseAdsConfig(text.c_str(), length)) return;
        eng::log("%s has no root element, using the built-in ad settings", settingsFileName_.c_str());
        // Removed so that the same damaged file isn't read again at the next start; the built-in
        // settings serve until a new one has been fetched.
        files->removeFile(path);
    }
    getDefaultAdConfig();
}

// Call with settingsMutex_ held, as both callers do. The current type and culture are dropped with
// the lists they were picked from, so no choice from old settings survives.
void ZenoAdsControl::clearSettings() {
    adTypes_.clear();
    cultures_.clear();
    fullScreenSizes_.clear();
    curAdType_ = nullptr;
    curCulture_ = nullptr;
}

bool ZenoAdsControl::parseAdsConfig(const char* xml, const int&) {
    tinyxml2::XMLDocument doc;
    // Checked before anything is cleared, so a text that can't be parsed leaves the settings in
    // force untouched.
    if (!xml || doc.Parse(xml) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return false;
    std::lock_guard<std::mutex> lock(settingsMutex_);
    clearSettings();
    for (auto* child = doc.RootElement()->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::string name = child->Name();
        if (name == "Common") {
            // An absent attribute keeps the value in force. One that is present but no number
            // parses as 0 and is then brought into the allowed range.
            if (child->Attribute("Interval")) {
                RefreshInterval_ = clampRefreshInterval(attrFloat(child, "Interval"));
            }
            if (child->Attribute("IntervalAfterFailed")) IntervalAfterFailed_ = attrFloat(child, "IntervalAfterFailed");
            if (child->Attribute("FullScreenWait")) FullScreenWait_ = attrFloat(child, "FullScreenWait");
        } else if (name == "AdTypes") {
            for (auto* t = child->FirstChildElement(); t; t = t->NextSiblingElement()) {
                AdTypeDesc* type = AdTypeDesc::create();
                adTypes_.emplace_back(type);
                if (std::string(t->Name()) != "AdType") continue;
                type->setAdName(attr(t, "Name"));
                type->setServer(attr(t, "Server"));
                for (auto* s = t->FirstChildElement(); s; s = s->NextSiblingElement()) {
                    ZenoAdsSize* size = makeSize(attr(s, "WH").c_str(), attrInt(s, "Width"), attrInt(s, "Height"),
                                                 attr(s, "IsFullScreen") == "true", attr(s, "AppID"), attr(s, "SecondaryID"));
                    type->sizes.emplace_back(size);
                    // The IDs of this banner size are kept apart as the defaults for that ad type.
                    if (type->getAdName() == "PubCenter" && size->getWH() == "480_80") {
                        defPubcenterBannerID_ = size->getAppID();
                        defPubcenterUnitID_ = size->getSecondaryID();
                    }
                    // Size or flag is enough: 480 by 800 counts without the flag, and a smaller
                    // size counts with it. Only house-ad sizes enter the list from which
                    // prepareFullScreenAd() draws.
                    bool fullScreen = (size->getWidth() >= 480 && size->getHeight() >= 800) || size->getIsFullScreen();
                    if (type->getAdName() == kHouseAd && fullScreen) fullScreenSizes_.emplace_back(size);
                }
                // Full-screen requests use the house-ad type's server too, but keep their own
                // copy, because zenoAdsServerUrl_ is set only when a refresh picks a house banner.
                if (type->getAdName() == kHouseAd) zenoAdsFullAdServerUrl_ = type->getServer();
            }
        } else if (name == "CultureDescriptors") {
            for (auto* c = child->FirstChildElement(); c; c = c->NextSiblingElement()) {
                ZenoAdsCulture* culture = ZenoAdsCulture::create();
                culture->setCultureName(attr(c, "CultureName"));
                culture->setFullScreenProbability(attrInt(c, "FullScreenProbability"));
                // Summed in 64 bits, since a few weights near int's limit would overflow an int.
                int64_t sum = 0;
                bool hasHouseAd = false;
                for (auto* e = c->FirstChildElement(); e; e = e->NextSiblingElement()) {
                    ZenoAdsProbabilities* entry = makeEntry(attr(e, "AdType"), attrInt(e, "Probability"), attr(e, "AlternateAdType"));
                    culture->entries.emplace_back(entry);
                    if (e->Attribute("Probability")) sum += entry->getProbability();
                    hasHouseAd |= entry->getAdType() == kHouseAd;
                }
                // House ads fill the weights up to 100: entries of 50 and 20 get a house entry of
                // 30. Nothing is added when the sum reaches 100 or the culture already lists house
                // ads.
                if (sum < 100 && !hasHouseAd) culture->entries.emplace_back(makeEntry(kHouseAd, clampToInt(100 - sum), kHouseAd));
                cultures_.emplace_back(culture);
                if (culture->getCultureName() == "default") curCulture_ = culture;
            }
        }
    }
    // Without a culture named "default" the last one listed is used; with no culture at all
    // getRandomProb() finds nothing to draw.
    if (!curCulture_ && !cultures_.empty()) curCulture_ = cultures_.back();
    return true;
}

// Settings for a start without a usable file. The lock is taken here, so the caller must not hold
// settingsMutex_.
void ZenoAdsControl::getDefaultAdConfig() {
    std::lock_guard<std::mutex> lock(settingsMutex_);
    clearSettings();
    RefreshInterval_ = 60.0f;
    IntervalAfterFailed_ = 60.0f;
    FullScreenWait_ = 5.0f;
    ZenoBaseManagement* base = ZenoBaseManagement::getInstance();
    std::string houseOrigin = KitSettings::getInstance().origin(KitSettings::HouseAds);

    AdTypeDesc* house = AdTypeDesc::create();
    house->setAdName(kHouseAd);
    // An empty address also makes prepareFullScreenAd() return before it asks for anything.
    house->setServer(houseOrigin.empty() ? ""
                                         : houseOrigin + "//AdvertiseInterface/request?a=" +
                                               ZenoBaseManagement::URLEncode(base->getAdSettingKey()));
    house->sizes = {makeSize("480_80", 480, 80, false), makeSize("360_180", 480, 800, true),
                    makeSize("361_180", 480, 800, true), makeSize("362_180", 480, 800, true)};
    adTypes_.emplace_back(house);
    zenoAdsFullAdServerUrl_ = house->getServer();

    AdTypeDesc* pub = AdTypeDesc::create();
    pub->setAdName("PubCenter");
    pub->sizes = {makeSize("480_80", 480, 80, false, base->getPubCenterAppID(), base->getPubCenterUnitID())};
    adTypes_.emplace_back(pub);
    defPubcenterBannerID_ = base->getPubCenterAppID();
    defPubcenterUnitID_ = base->getPubCenterUnitID();

    ZenoAdsCulture* culture = ZenoAdsCulture::create();
    culture->setCultureName("default");
    culture->setFullScreenProbability(30);
    // The weights add up to 100, so draws from 0 to 69 pick the first entry and draws from 70 to
    // 99 the house ad.
    culture->entries = {makeEntry("PubCenter", 70, "Admob"), makeEntry(kHouseAd, 30, "PubCenter")};
    cultures_.emplace_back(culture);
    curCulture_ = culture;
}

// ---- choice ---------------------------------------------------------------------------

float ZenoAdsControl::clampRefreshInterval(float seconds) {
    // Not a number: the built-in interval. Too long (1e30) would stop the banner for good.
    if (std::isnan(seconds)) return 60.0f;
    // NaN has to be caught before this line: clamp would hand it back, and a countdown compared
    // with NaN is never greater, so the banner would not refresh again.
    return std::clamp(seconds, kMinRefreshInterval, kMaxRefreshInterval);
}

int ZenoAdsControl::getTotalProb() {
    int64_t total = 0;
    if (curCulture_)
        for (auto& e : curCulture_->entries) total += e->getProbability();
    // Summed wide and then held to int's range, so huge weights can't wrap round to a negative
    // total.
    return clampToInt(total);
}

// Draws an entry with a chance in proportion to its weight. With weights 70 and 30 the total is
// 100; a random 0.75 gives draw 75, which lies past the first range (0 to 69) and inside the
// second (70 to 99). Returns null without a culture, or when the weights add up to 0.
ZenoAdsProbabilities* ZenoAdsControl::getRandomProb() {
    if (!curCulture_) return nullptr;
    double total = getTotalProb();
    // lrand48() stays below 2147483648, so u is less than 1 and the draw stays below a positive
    // total.
    double u = static_cast<double>(lrand48()) / 2147483648.0;
    int64_t draw = static_cast<int64_t>(u * total);
    int64_t running = 0;
    for (auto& e : curCulture_->entries) {
        // The range includes its start but not its end, so neighbours don't overlap and an entry
        // of weight 0 is never drawn.
        if (running <= draw && draw < running + e->getProbability()) return e;
        running += e->getProbability();
    }
    return nullptr;
}

// Null when the settings describe no such type, which can happen because a culture names its types
// as free text.
AdTypeDesc* ZenoAdsControl::getADTypeDescByName(const std::string& name) {
    for (auto& t : adTypes_)
        if (t->getAdName() == name) return t;
    return nullptr;
}

// The first match in the order of the settings wins. A null type is accepted, so refreshAd() can
// pass on a failed lookup and test both results together.
ZenoAdsSize* ZenoAdsControl::getTagSizeBySizeType(AdTypeDesc* type, ZenoAdsSizes kind) {
    if (!type) return nullptr;
    for (auto& s : type->sizes) {
        bool match = kind == kZenoAdsBanner ? (s->getWidth() == 480 && s->getHeight() == 80) || s->getWH() == "480_80"
                                            : (s->getWidth() > 480 && s->getHeight() >= 800) || s->getIsFullScreen();
        if (match) return s;
    }
    return nullptr;
}

void ZenoAdsControl::refreshAd() {
    ZenoAdsProbabilities* entry = getRandomProb();
    if (!entry) {
        if (bannerRefreshed_) bannerRefreshed_(false);
        return;
    }
    curAdType_ = getADTypeDescByName(entry->getAdType());
    ZenoAdsSize* size = getTagSizeBySizeType(curAdType_, kZenoAdsBanner);
    // A drawn type that has no description or no banner size ends this round; isZenoAdsNow_ keeps
    // its earlier value.
    if (!curAdType_ || !size) return;
    if (curAdType_->getAdName() == kHouseAd) {
        isZenoAdsNow_ = true;
        // Set before requestZenoAds(), which builds its address from it.
        zenoAdsServerUrl_ = curAdType_->getServer();
        bannerSizeName_ = size->getWH();
        requestZenoAds(size);
    } else {
        isZenoAdsNow_ = false;
        additionalAppId_ = size->getAppID();
        additionalUnitId_ = size->getSecondaryID();
    }
    // The flag tells which kind of ad was chosen, not whether a house picture has been fetched.
    if (bannerRefreshed_) bannerRefreshed_(isZenoAdsNow_);
}

// Starts with '&', so the server address must already contain a '?' with a first parameter, as the
// built-in one does with "?a=". A 480 by 80 banner adds "&w=480&h=80" among the rest.
std::string ZenoAdsControl::sizeQuery(ZenoAdsSize* size) const {
    return "&wh=" + ZenoBaseManagement::URLEncode(size->getWH()) + "&w=" + std::to_string(size->getWidth()) +
           "&h=" + std::to_string(size->getHeight()) + "&p=" + ZenoBaseManagement::getPlatformCode();
}

// ---- house banner -----------------------------------------------------------------------

void ZenoAdsControl::requestZenoAds(ZenoAdsSize* size) {
    // A slow answer may outlast the refresh interval; the refresh that comes meanwhile sends no
    // second request.
    if (bannerInFlight_ || !size) return;
    std::string url = withSizeInPath(zenoAdsServerUrl_, size->getWH()) + sizeQuery(size) + "&o=" + ZenoBaseManagement::getDeviceID() + "&m=" +
                      (testMode_ ? "test" : "live");
    eng::RefPtr<ZenoAdsControl> self(this);
    bannerInFlight_ = ZenoNetwork::httpRequest(
        url.c_str(), [self](int code, const char* text) { self->onZenoAdRequestCallBack(code, text); }, kTag, 20.0f,
        kMaxXmlBytes);
}

void ZenoAdsControl::onZenoAdRequestCallBack(int code, const char* text) {
    // Cleared before the result is looked at, so a failed request doesn't stop the next refresh
    // from asking.
    bannerInFlight_ = false;
    if (code != ZenoNetwork::kSuccess) return;
    std::lock_guard<std::mutex> lock(bannerResponseMutex_);
    parseZenoAdInfo(kZenoAdsBanner, text);
}

// True means only that the text was XML with a root: an element that is absent leaves its address
// empty. When parsing fails, both outputs keep what they held.
bool ZenoAdsControl::readZenoAdInfo(const char* xml, std::string& click, std::string& image) {
    tinyxml2::XMLDocument doc;
    if (!xml || doc.Parse(xml) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return false;
    click.clear();
    image.clear();
    for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        std::string name = e->Name();
        if (name == "clickurl") click = ZenoBaseManagement::getNodeText(e);
        else if (name == "imageurl") image = ZenoBaseManagement::getNodeText(e);
    }
    return true;
}

// Each kind has its own pair of addresses, so a banner and a full-screen ad can be under way
// together without overwriting each other.
void ZenoAdsControl::parseZenoAdInfo(ZenoAdsSizes kind, const char* xml) {
    std::string click, image;
    if (!readZenoAdInfo(xml, click, image)) {
        eng::log("house-ad answer is not XML");
        return;
    }
    if (kind == kZenoAdsBanner) {
        curClickUrl_ = click;
        curImgUrl_ = image;
        checkAdSetting();
    } else {
        fullClickUrl_ = click;
        fullImgUrl_ = image;
        checkFullAdSetting();
    }
}

void ZenoAdsControl::checkAdSetting() {
    // A picture already in the index is shown from its file without a download.
    if (ZenoAdsAdStorageInfo* info = getAdInfoByUrl(curImgUrl_)) {
        if (bannerView_) bannerView_->refreshAdView(curClickUrl_, info->getLocalFileName());
        return;
    }
    startDownloadAdImg();
}

void ZenoAdsControl::downloadPicture(const std::string& url, bool fullScreen) {
    // A reference to the flag of the kind asked for, so that the assignment at the end sets the
    // right one and the two kinds don't block each other.
    bool& inFlight = fullScreen ? fullPictureInFlight_ : bannerPictureInFlight_;
    if (inFlight) return;
    std::string name = ZenoCrypto::cacheFileNameForUrl(url);
    // An address for which no cache file name can be made is not downloaded.
    if (name.empty()) return;
    (fullScreen ? fullFileName_ : bannerFileName_) = name;
    eng::RefPtr<ZenoAdsControl> self(this);
    auto done = [self, fullScreen](int code, const char* file) {
        if (fullScreen) self->onDownloadFullAdImgCallback(code, file);
        else self->onDownloadAdImgCallback(code, file);
    };
    // Null means that no download was started; the flag then stays clear and a later attempt is
    // possible.
    inFlight = ZenoDownloader::downloadFile(url.c_str(), name.c_str(), done, 30.0f, KitPictureLoader::kMaxBytes) != nullptr;
}

void ZenoAdsControl::startDownloadAdImg() { downloadPicture(curImgUrl_, false); }

void ZenoAdsControl::onDownloadAdImgCallback(int code, const char* fileName) {
    bannerPictureInFlight_ = false;
    if (code != ZenoNetwork::kSuccess || !fileName) return;
    // Copied because verify() answers later, when the pointer may no longer be valid.
    std::string file = fileName;
    eng::RefPtr<ZenoAdsControl> self(this);
    // Kept decoded: the banner shows it at the next tick.
    KitPictureLoader::getInstance().verify(file, true, [self, file](bool ok) {
        // A rejected picture never enters the index; the loader has deleted its file.
        if (!ok) return;
        std::lock_guard<std::mutex> lock(self->bannerPictureMutex_);
        ZenoAdsAdStorageInfo* info = ZenoAdsAdStorageInfo::create();
        info->setAdImgUrl(self->curImgUrl_);
        info->setLocalFileName(file);
        // Adding comes before saving: addLocalAdInfo() rebuilds the XML document that
        // saveLocalAdInfos() writes out. The other way round, the saved index would lack this
        // picture.
        self->addLocalAdInfo(info);
        self->saveLocalAdInfos();
        if (self->bannerView_) self->bannerView_->refreshAdView(self->curClickUrl_, file);
    });
}

// ---- full-screen ad ---------------------------------------------------------------------

ZenoAdsSize* ZenoAdsControl::getRandomFullScreenAdSize() {
    // Also keeps the remainder below from dividing by zero.
    if (fullScreenSizes_.empty()) return nullptr;
    return fullScreenSizes_[static_cast<size_t>(lrand48()) % fullScreenSizes_.size()];
}

// Fetches the next full-screen ad ahead of time, so that showFullScreenAd() has one at hand. It
// does nothing while a request is running or when there is no real server address.
void ZenoAdsControl::prepareFullScreenAd() {
    if (fullInFlight_ || zenoAdsFullAdServerUrl_.size() <= 2) return;
    // Lowered before the new request, because its answer replaces click address and picture at
    // different moments; the flag rises again when both are there.
    fullScreenReady_ = false;
    ZenoAdsSize* size = getRandomFullScreenAdSize();
    if (!size) return;
    fullScreenSizeName_ = size->getWH();
    // Unlike the banner request, this one sends an empty "o" and always asks for live ads, also in
    // test mode.
    std::string url = withSizeInPath(zenoAdsFullAdServerUrl_, size->getWH()) + sizeQuery(size) + "&o=&m=live";
    eng::RefPtr<ZenoAdsControl> self(this);
    fullInFlight_ = ZenoNetwork::httpRequest(
        url.c_str(), [self](int code, const char* text) { self->onZenoFullScreenAdRequestCallBack(code, text); }, kTag,
        20.0f, kMaxXmlBytes);
}

void ZenoAdsControl::onZenoFullScreenAdRequestCallBack(int code, const char* text) {
    fullInFlight_ = false;
    if (code != ZenoNetwork::kSuccess) return;
    std::lock_guard<std::mutex> lock(fullResponseMutex_);
    parseZenoAdInfo(kZenoAdsFullScreen, text);
}

void ZenoAdsControl::checkFullAdSetting() {
    // A cached picture passed its check when it was downloaded, so the ad is ready at once;
    // otherwise it becomes ready in the download's callback.
    if (ZenoAdsAdStorageInfo* info = getAdInfoByUrl(fullImgUrl_)) {
        fullLocalFile_ = info->getLocalFileName();
        fullScreenReady_ = true;
        return;
    }
    startDownloadFullAdImg();
}

void ZenoAdsControl::startDownloadFullAdImg() { downloadPicture(fullImgUrl_, true); }

void ZenoAdsControl::onDownloadFullAdImgCallback(int code, const char* fileName) {
    fullPictureInFlight_ = false;
    if (code != ZenoNetwork::kSuccess || !fileName) return;
    std::string file = fileName;
    eng::RefPtr<ZenoAdsControl> self(this);
    // Not kept decoded: showing it decodes it again (showFullScreenAd), the view lets it go.
    KitPictureLoader::getInstance().verify(file, false, [self, file](bool ok) {
        if (!ok) return;
        std::lock_guard<std::mutex> lock(self->fullPictureMutex_);
        ZenoAdsAdStorageInfo* info = ZenoAdsAdStorageInfo::create();
        info->setAdImgUrl(self->fullImgUrl_);
        info->setLocalFileName(file);
        self->addLocalAdInfo(info);
        self->saveLocalAdInfos();
        // The file name is stored before the flag is raised, since showFullScreenAd() relies on
        // the flag and then reads the name.
        self->fullLocalFile_ = file;
        self->fullScreenReady_ = true;
    });
}

// Does nothing until an ad is ready. Without a parent the running scene is used, and without a
// scene the ad stays ready for a later call.
void ZenoAdsControl::showFullScreenAd(eng::Node* parent) {
    if (!fullScreenReady_) return;
    if (!parent) parent = eng::Director::getInstance()->getRunningScene();
    if (!parent) return;
    // A weak reference, because the screen may be gone before the picture is decoded; a strong one
    // would keep it alive just for the ad.
    eng::WeakPtr<eng::Node> weakParent(parent);
    // Copied, because prepareFullScreenAd() below starts on the next ad, which may overwrite both
    // members before the picture is loaded.
    std::string click = fullClickUrl_, file = fullLocalFile_;
    // The picture may have left the texture cache with a screen change: it is decoded again
    // off the main thread and the view appears once it is ready.
    KitPictureLoader::getInstance().load(file, [weakParent, click, file](eng::Texture2D* texture) {
        eng::Node* target = weakParent.get();
        if (!texture || !target) return;
        ZenoAdsFullScreenView* view = ZenoAdsFullScreenView::create();
        target->addChild(view, 9999);
        view->showFullAd(click, file);
    });
    // Comes after the copies above and gets the following ad ready while this one is being shown.
    prepareFullScreenAd();
}

// ---- picture cache ----------------------------------------------------------------------

void ZenoAdsControl::createDefaultAdInfoXmlDoc() {
    // The empty index is a declaration and a ROOT element; the loading and the rebuilding both
    // start from that root.
    cacheDoc_ = std::make_unique<tinyxml2::XMLDocument>();
    cacheDoc_->InsertEndChild(cacheDoc_->NewDeclaration("1.0"));
    cacheDoc_->InsertEndChild(cacheDoc_->NewElement("ROOT"));
}

void ZenoAdsControl::loadLocalAdInfos() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    localInfos_.clear();
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getCachePath() + kCacheFile;
    if (!files->isFileExist(path)) {
        createDefaultAdInfoXmlDoc();
        return;
    }
    cacheDoc_ = std::make_unique<tinyxml2::XMLDocument>();
    std::string text = files->getStringFromFile(path);
    // Text that parses but has no root counts as damaged too, because the entries are read from
    // the root.
    if (cacheDoc_->Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !cacheDoc_->RootElement()) {
        eng::log("%s is damaged, starting an empty picture cache", kCacheFile);
        files->removeFile(path);
        createDefaultAdInfoXmlDoc();
        return;
    }
    // The file's order is kept, oldest first, which the trimming relies on. An entry skipped here
    // also leaves the file at the next save, since the document is rebuilt from the list.
    for (auto* e = cacheDoc_->RootElement()->FirstChildElement("ad_infos"); e; e = e->NextSiblingElement("ad_infos")) {
        ZenoAdsAdStorageInfo* info = ZenoAdsAdStorageInfo::create();
        info->setAdImgUrl(ZenoBaseManagement::getNodeText(e->FirstChildElement("img_url")));
        info->setLocalFileName(ZenoBaseManagement::getNodeText(e->FirstChildElement("img_file")));
        // The index names files that get deleted: only plain names inside the cache folder.
        if (!kitfiles::isPlainFileName(info->getLocalFileName())) continue;
        localInfos_.emplace_back(info);
    }
}

void ZenoAdsControl::addLocalAdInfo(ZenoAdsAdStorageInfo* info) {
    {
        // The inner block gives the lock back before checkLocalStorageFiles() takes the same
        // mutex; std::mutex can't be locked twice by one thread, so without the block this would
        // hang.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        localInfos_.emplace_back(info);
    }
    checkLocalStorageFiles();
}

void ZenoAdsControl::checkLocalStorageFiles() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto* files = eng::FileUtils::getInstance();
    // New entries go to the back, so the front is the oldest. File and entry go together, until
    // the list is back at the limit.
    while (localInfos_.size() > kMaxCachedPictures) {
        std::string path = files->getCachePath() + localInfos_.front()->getLocalFileName();
        if (files->isFileExist(path)) files->removeFile(path);
        localInfos_.erase(localInfos_.begin());
    }
    if (!cacheDoc_) createDefaultAdInfoXmlDoc();
    tinyxml2::XMLElement* root = cacheDoc_->RootElement();
    if (!root) return;
    // The document is rebuilt from the list rather than edited, so the two can't drift apart.
    root->DeleteChildren();
    for (auto& info : localInfos_) {
        tinyxml2::XMLElement* e = cacheDoc_->NewElement("ad_infos");
        e->InsertNewChildElement("img_url")->SetText(info->getAdImgUrl().c_str());
        e->InsertNewChildElement("img_file")->SetText(info->getLocalFileName().c_str());
        root->InsertEndChild(e);
    }
    // Collected after the trimming, so that deleted files are no longer named.
    std::set<std::string> named;
    for (auto& info : localInfos_) named.insert(info->getLocalFileName());
    kitpictures::setNamedBy(kCacheFile, std::move(named));
}

void ZenoAdsControl::saveLocalAdInfos() {
    // The text is made here and now, so the background write never touches the document, which a
    // later change rebuilds.
    if (cacheDoc_) kitfiles::writeWholeInBackground(indexPath(), indexText());
}

std::string ZenoAdsControl::indexPath() const { return eng::FileUtils::getInstance()->getCachePath() + kCacheFile; }

std::string ZenoAdsControl::indexText() const {
    if (!cacheDoc_) return "";
    // Without a file to write to, the printer collects the text in memory.
    tinyxml2::XMLPrinter printer(nullptr, false);
    cacheDoc_->Print(&printer);
    // CStrSize() counts the closing null character, which must not end up in the file.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

// The lock covers only the search. The entry belongs to the list and may be trimmed away by a
// later addLocalAdInfo(), so copy what is needed at once, as the callers do.
ZenoAdsAdStorageInfo* ZenoAdsControl::getAdInfoByUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    for (auto& info : localInfos_)
        if (info->getAdImgUrl() == url) return info;
    return nullptr;
}

std::string ZenoAdsControl::getImageFileFormat(const std::string& url) { return ZenoCrypto::getImageFileFormat(url); }

// ---- banner view ------------------------------------------------------------------------

void ZenoAdsControl::setBannerViewVisible(bool visible) {
    bannerVisible_ = visible;
    if (bannerView_) bannerView_->setAdVisible(visible);
}

void ZenoAdsControl::setBannerViewParent(eng::Node* parent) {
    if (!bannerView_) return;
    if (!parent) parent = eng::Director::getInstance()->getRunningScene();
    // Already in the right place: moving it would only take the view out and put it back.
    if (bannerView_->getParent() == parent) return;
    // Removing the view drops its parent's reference; this one keeps it alive until the new parent
    // has taken it.
    eng::RefPtr<ZenoAdsView> keep(bannerView_);
    bannerView_->removeFromParentAndCleanup(false);
    // With neither a parent nor a running scene the view stays detached until the next call.
    if (parent) parent->addChild(bannerView_, 9999);
}

void ZenoAdsControl::setBannerViewPosMode(int mode) {
    if (bannerView_) bannerView_->setAdPosMode(mode);
}

int ZenoAdsControl::getBannerViewPosMode() const { return bannerView_ ? bannerView_->getAdPosMode() : 0; }

void ZenoAdsControl::setBannerViewPos(eng::Vec2 point) {
    if (!bannerView_) return;
    // A given point implies free placement; to return to a fixed place, set the mode again
    // afterwards.
    bannerView_->setAdPosMode(kZenoAdsPosFree);
    bannerView_->setPosition(point);
}

// Without a view this is the default point, so the result alone doesn't tell whether a banner
// exists.
eng::Vec2 ZenoAdsControl::getBannerViewPos() const { return bannerView_ ? bannerView_->getPosition() : eng::Vec2{}; }
