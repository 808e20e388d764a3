/*
 * Shows the logo layout and, after kShowSeconds, asks GameManager for the title screen. UIHead's
 * preload starts before the delay does, so the title's pictures can decode while the logo is up; a
 * layout that fails to load still leads on to the title.
 */
#include "game/screens/UILogo.h"

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/ui/LayoutLoader.h"
#include "game/frame/BaseNode.h"
#include "game/frame/GameManager.h"
#include "game/screens/UIHead.h"

namespace {
constexpr const char* kLayout = "UIFile/UILogo.csb";
ENG_ASSET_FILES(kLogoFiles, kLayout);
}  // namespace

void UILogo::onCreate(void*) { initLayer(); }

void UILogo::preloadResources() { eng::ui::LayoutLoader::preloadResources(kLayout); }

void UILogo::initLayer() {
    if (BaseNode* layout = LoadUIFile(kLayout, true)) addChild(layout);
    UIHead::preloadResources();
    gotoGameLayer();
}

void UILogo::gotoGameLayer() {
    runAction(eng::Sequence::create({eng::DelayTime::create(kShowSeconds),
                                     eng::CallFunc::create([] { GameManager::getInstance()->execute(EXECUTE_HEAD); })}));
}
