/*
 * Connects the application object to the kit's singletons. start brings the controls up and ends
 * by registering this object as the application's hooks; from then on each hook call is passed
 * straight to the advertising or the recommendation control. reset takes the hooks away first,
 * then cancels network work and drops the singletons.
 */
#include "game/kit/ZenoKit.h"

#include "engine/base/Log.h"
#include "game/frame/HostCalls.h"
#include "game/kit/KitPictureFolder.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitSettings.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/kit/ZenoDownloader.h"
#include "game/kit/ZenoNetwork.h"
#include "game/kit/ZenoRecommendControl.h"
#include "game/kit/ZenoUserDefault.h"

ZenoKit& ZenoKit::getInstance() {
    static ZenoKit instance;
    return instance;
}

void ZenoKit::start(HostCalls* app) {
    KitSettings::getInstance();
    ZenoBaseManagement::getInstance()->initialize();
    ZenoAdsControl::getInstance()->initAdControl(
        [](bool hasAd) {
            // Looked up when the answer arrives instead of captured, so a refresh that finds no
            // application object is ignored.
            if (HostCalls* a = HostCalls::getInstance()) a->onZenoAdsBannerAdRefreshed(hasAd);
        },
        false);
    ZenoAdsControl::getInstance()->prepareFullScreenAd();
    ZenoRecommendControl::getInstance()->initRecommendInfos(HostCalls::kPackageId);
    if (app) app->setKitHooks(&getInstance());
}

void ZenoKit::reset() {
    // Hooks that belong to another object are left in place.
    if (HostCalls* app = HostCalls::getInstance())
        if (app->getKitHooks() == &getInstance()) app->setKitHooks(nullptr);
    // Pending callbacks can hold a reference to a control, so requests and downloads are cancelled
    // before the controls are reset.
    ZenoNetwork::cancelAll();
    ZenoDownloader::cancelAllDownloader();
    ZenoRecommendControl::reset();
    ZenoAdsControl::reset();
    ZenoBaseManagement::reset();
    KitPictureLoader::reset();
    kitpictures::reset();
    ZenoUserDefault::reset();
}

void ZenoKit::setBannerViewParent(eng::Node* parent) { ZenoAdsControl::getInstance()->setBannerViewParent(parent); }

void ZenoKit::setBannerViewPosMode(int mode) { ZenoAdsControl::getInstance()->setBannerViewPosMode(mode); }

void ZenoKit::setBannerViewVisible(bool visible) { ZenoAdsControl::getInstance()->setBannerViewVisible(visible); }

bool ZenoKit::showFullScreenAd() {
    ZenoAdsControl* ads = ZenoAdsControl::getInstance();
    // Read before the show call, so the result describes what that call found; the call is made
    // even when no ad is ready.
    bool ready = ads->getIsFullScreenAdReady();
    ads->showFullScreenAd(nullptr);
    return ready;
}

void ZenoKit::showTriangleRecommendLayer(eng::Node* parent, int zOrder) {
    ZenoRecommendControl::getInstance()->showTriRecommend(parent, zOrder);
}

void ZenoKit::showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard) {
    ZenoRecommendControl::getInstance()->showQuitRecommendLayer(parent, zOrder, keyboard);
}
