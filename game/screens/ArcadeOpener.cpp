/*
 * Prepares the shared arcade object for use from a menu and opens its game selector. Language,
 * icon, scale and sound are set before the selector opens, and the caller's callback is handed
 * over to it.
 */
#include "game/screens/ArcadeOpener.h"

#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/miniGamePreload.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/GameManager.h"
#include "game/services/LocaLanguage.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"

void preloadArcadeFromMenu() {
    miniGamePreload::chooser(LocaLanguage::getInstance()->getLanguageType() == "Chinese");
}

void openArcadeFromMenu(std::function<void(int)> callback) {
    // An exact match: any language type other than "Chinese" is passed on as 0.
    bool chinese = LocaLanguage::getInstance()->getLanguageType() == "Chinese";
    TRMusicPlay::playButtonClickSound();
    miniGameShared* arcade = miniGameShared::getInstance();
    arcade->setIsSound(true);
    arcade->setCurLanguage(chinese ? 1 : 0);
    arcade->setUnlockIcon(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_zs.png"));
    arcade->setCurGameScale(1.0f);
    arcade->setIsSound(TRUserData::getMusicLockStutas(TRUserData::kMusic, false));
    // The callback is moved out here, so it must not be used after this call.
    arcade->openMiniGameSelector(std::move(callback), GameManager::getInstance()->getKeyboard());
}
