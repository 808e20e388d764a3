#include "game/app/GameTeardown.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/Director.h"
#include "game/app/HostBridge.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniSound.h"
#include "game/frame/GameManager.h"
#include "game/frame/LayerManager.h"
#include "game/frame/Upgrade.h"
#include "game/kit/ZenoKit.h"
#include "game/services/LaunchOptions.h"
#include "game/services/LocaLanguage.h"
#include "game/treatment/EyesData.h"

void tearDownGame() {
    // The kit and the content update first: their views and requests point into screens and
    // the director.
    ZenoKit::reset();
    Upgrade::destroyInstance();
    miniGameShared::reset();
    miniSound::reset();
    GameManager::reset();
    eng::AutoreleasePool::getInstance().clear();
    // The scene, then the texture, sheet and animation caches, go with the director.
    eng::Director::reset();
    LayerManager::reset();
    eng::HttpClient::destroyInstance();
    eng::BMFont::purgeCache();
    LocaLanguage::reset();
    EyesData::reset();
    HostBridge::reset();
    eng::AudioEngine::end();
    eng::UserDefault::getInstance()->flush();
    eng::UserDefault::reset();
    eng::FileUtils::reset();
    launchOptions() = LaunchOptions{};
    eng::AutoreleasePool::getInstance().clear();
}
