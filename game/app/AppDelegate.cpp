/*
 * Runs the game's launch and pause/resume, and is the one place the game goes through for ads,
 * tracking, links and random draws. Launch seeds the random numbers, sets up the screen, language,
 * user data and music, then starts the kit and shows the first scene. Platform requests go through
 * callHost to static methods of the host, while kit requests need kit_ and are skipped or logged
 * without it. Banner state lives in adVisible_ and adType_, which updateAdView turns into a choice
 * between the kit's banner and the platform's.
 */
#include "game/app/AppDelegate.h"

#include <cstdlib>
#include <sys/time.h>

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/app/HostBridge.h"
#include "game/frame/KitHooks.h"
#include "game/frame/GameManager.h"
#include "game/screens/UILogo.h"
#include "game/frame/Upgrade.h"
#include "game/kit/KitSettings.h"
#include "game/kit/ZenoKit.h"
#include "game/services/LaunchOptions.h"
#include "game/services/LocaLanguage.h"
#include "game/services/ToolHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"

namespace {
AppDelegate* gInstance = nullptr;

// Drops the outcome of the call: a failure shows only as missingLine in the log, or not at all
// when that is null. Callers that must know use HostBridge directly.
void callHost(const char* name, const char* signature, const std::vector<HostBridge::Value>& args,
              const char* missingLine) {
    if (!HostBridge::getInstance().callStatic(name, signature, args) && missingLine) eng::log("%s", missingLine);
}
}  // namespace

AppDelegate::AppDelegate() { gInstance = this; }

AppDelegate::~AppDelegate() {
    // A newer instance may have registered itself since, and it must stay reachable.
    if (gInstance == this) gInstance = nullptr;
}

AppDelegate* AppDelegate::getInstance() { return gInstance; }

// Height that goes with a design width of 640, held at 1136 for tall frames and 960 for squat
// ones. A 1080x1920 frame (ratio 1.778) gives 1136, 480x800 gives 800 * 640 / 480 = 1066.7, and
// 768x1024 gives 960.
float AppDelegate::designHeightForFrame(float width, float height) {
    float ratio = height / width;
    if (ratio > 1.775f) return 1136.0f;
    if (ratio < 1.5f) return 960.0f;
    return height * 640.0f / width;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A given seed makes the run's drand48-family draws repeatable; otherwise the clock in
    // milliseconds seeds them.
    if (launchOptions().seed) {
        srand48(*launchOptions().seed);
    } else {
        struct timeval now;
        gettimeofday(&now, nullptr);
        srand48(static_cast<long>(now.tv_sec) * 1000 + static_cast<long>(now.tv_usec) / 1000);
    }

    auto* director = eng::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    eng::Size frame = director->getFrameSize();
    director->setDesignResolutionSize(640, designHeightForFrame(frame.width, frame.height),
                                      eng::ResolutionPolicy::FIXED_WIDTH);
    eng::FileUtils::getInstance()->addSearchPath("ImgRes");
    // The logo's pictures decode in the background while the rest of the launch runs.
    UILogo::preloadResources();

    ToolHelper::initSrand();
    LocaLanguage::getInstance()->initLanguage();
    TRUserData::initUserData();
    TRMusicPlay::playBackGroundMusic();
    if (!TRUserData::getMusicLockStutas(TRUserData::kMusic, true)) TRMusicPlay::applyMusicSwitch(false);

    ZenoKit::start(this);
    eng::Scene* scene = GameManager::scene();
    GameManager::getInstance()->execute(EXECUTE_LOGO);
    director->runWithScene(scene);
    Upgrade::getInstance()->init(KitSettings::getInstance().origin(KitSettings::Update));
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance()->pause(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance()->resume(); }

void AppDelegate::setPlatformAdVisible(bool visible) { callHost("showAdView", "(I)V", {visible ? 1 : 0}, "Ad error"); }

void AppDelegate::setPlatformAdPos(int code) { callHost("setAdViewPos", "(I)V", {code}, "Ad error"); }

bool AppDelegate::showPlatformInterAd() {
    // Looked up first because callHost reports nothing back. True therefore means that the host
    // has the method, not that an ad appeared.
    if (!HostBridge::getInstance().findMethod(HostBridge::kHostClass, "showInterAdView", "()V")) {
        eng::log("intAd error");
        return false;
    }
    eng::logInfo("show intAd");
    callHost("showInterAdView", "()V", {}, "intAd error");
    return true;
}

void AppDelegate::trackEventWithParams(const std::string& name, int value, const std::string& params) {
    // The arguments follow the Java signature, with params before value, unlike this method's own
    // order.
    callHost("trackEvent", "(Ljava/lang/String;Ljava/lang/String;I)V", {name, params, value}, "Tracking error");
}

void AppDelegate::saveImageToPhotos(const std::string& path) {
    callHost("saveImageToGallery", "(Ljava/lang/String;)V", {path}, "saveImage error");
}

bool AppDelegate::isInstallApp(const std::string& package) {
    HostBridge::Value result;
    if (!HostBridge::getInstance().callStatic("isInstallApp", "(Ljava/lang/String;)Z", {package}, &result))
        return false;
    // A failed call or a result that is not a bool counts as not installed.
    const bool* installed = std::get_if<bool>(&result);
    return installed && *installed;
}

void AppDelegate::openURL(const std::string& url) {
    if (!urlGate_) {
        eng::Device::openURL(url);
        return;
    }
    // The gate decides: the link opens only if it runs the callback, which holds its own copy of
    // the URL and so may run later.
    urlGate_(url, [url] { eng::Device::openURL(url); });
}

void AppDelegate::openRateUS() { openURL(std::string("market://details?id=") + kPackageId); }

int AppDelegate::getRandomInt(int a, int b) { return static_cast<int>(ToolHelper::scaleRandom(a, b)); }

// The percent runs from 0 to 100 in steps of 0.01. For 10, a draw of 999 gives 9.99 and passes,
// while 1000 gives 10.00 and fails.
bool AppDelegate::getRandomBool(float percent) {
    return static_cast<float>(getRandomInt(0, 10001)) / 100.0f < percent;
}

void AppDelegate::showInterAD() {
    // Drawn first, gap or not, so that the rest of the run's random draws stay as they were.
    bool kitAd = getRandomBool(10);
    double now = eng::Director::getInstance()->getScheduler()->getElapsedTime();
    float gap = KitSettings::getInstance().interstitialMinGap();
    // A negative time means no ad to measure from. With a gap of 60 and the last ad at 100, a call
    // at 130 is skipped and one at 160 goes ahead.
    if (lastFullScreenAdAt_ >= 0.0 && now - lastFullScreenAdAt_ < gap) {
        eng::logInfo("full-screen ad skipped: %.0f s since the last one, the gap is %.0f s", now - lastFullScreenAdAt_, gap);
        return;
    }
    bool shown = false;
    if (!kitAd) shown = showPlatformInterAd();
    else if (kit_) shown = kit_->showFullScreenAd();
    else eng::log("no kit attached: no kit full-screen ad");
    // An attempt that showed nothing leaves the gap as it was, so the next call may try at once.
    if (shown) lastFullScreenAdAt_ = now;
}

void AppDelegate::showTriangleRecommendLayer(eng::Node* parent, int zOrder) {
    if (kit_) kit_->showTriangleRecommendLayer(parent, zOrder);
    else eng::log("no kit attached: no corner promotion view");
}

void AppDelegate::showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard) {
    if (kit_) kit_->showQuitRecommendLayer(parent, zOrder, keyboard);
    else eng::log("no kit attached: no quit dialog");
}

void AppDelegate::setAdView(bool visible, eng::Node* parent) {
    adVisible_ = visible;
    // The parent is set before updateAdView, so the banner is already in its new place when it
    // becomes visible.
    if (kit_) kit_->setBannerViewParent(parent);
    updateAdView();
}

void AppDelegate::setAdPos(int code) {
    adPos_ = code;
    // The kit numbers positions differently: 1 stays 1, 2 becomes 5, and any other code becomes 2.
    // The platform gets the code unchanged.
    int mode = code == 1 ? 1 : code == 2 ? 5 : 2;
    if (kit_) kit_->setBannerViewPosMode(mode);
    setPlatformAdPos(code);
}

void AppDelegate::onZenoAdsBannerAdRefreshed(bool hasAd) {
    adType_ = hasAd ? 1 : 2;
    updateAdView();
}

// Shows at most one of the two banners. Until a refresh sets adType_ to 1 the platform's is used,
// and adVisible_ false hides both.
void AppDelegate::updateAdView() {
    if (adType_ == 1) {
        if (kit_) kit_->setBannerViewVisible(adVisible_);
        setPlatformAdVisible(false);
        return;
    }
    setPlatformAdVisible(adVisible_);
    if (kit_) kit_->setBannerViewVisible(false);
}
