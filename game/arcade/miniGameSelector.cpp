#include "game/arcade/miniGameSelector.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/arcade/miniGamePreload.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniSound.h"
#include "game/frame/HostCalls.h"

namespace {
ENG_ASSET_FILES(kChooserFiles, miniGameSelector::kPanel, "MiniGames/mini_btn_close.png", "MiniGames/mini_btn_close_on.png");
ENG_ASSET_FILE_RANGE(kGameButtons, "MiniGames/mini_ss_btn_%d.png", 1, 8);
ENG_ASSET_FILE_RANGE(kGameTitles, "MiniGames/mini_ss_btn_%d_title.png", 1, 8);
ENG_ASSET_FILE_RANGE(kGameTitlesCn, "MiniGames/mini_ss_btn_%d_title_cn.png", 1, 8);

std::string numbered(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}
}  // namespace

eng::Vec2 miniGameSelector::buttonPosition(int n, eng::Size panel) {
    float x = panel.width / 2 + (n % 2 == 1 ? -106.0f : 106.0f) - 7;
    float y = 622.0f - 158.0f * static_cast<float>((n - 1) / 2);
    return {x, y};
}

bool miniGameSelector::init() {
    if (!initPanel(180, kPanel)) return false;
    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    panel_->addChild(menu_);
    eng::Size P = panel_->getContentSize();
    for (int n = 1; n <= miniGameRegistry::kGameCount; ++n) {
        std::string image = numbered("MiniGames/mini_ss_btn_%d.png", n);
        auto* button = eng::MenuItemImage::create(image, image, [this](eng::Ref* sender) { menuSelGameCallback(sender); });
        // The tag is the zero-based game index that menuSelGameCallback reads; the picture number
        // is one higher.
        button->setTag(n - 1);
        button->setName(numbered("mini_game_btn_%d", n - 1));
        button->setPosition(buttonPosition(n, P));
        eng::Sprite* title = eng::Sprite::create(
            miniGameShared::getInstance()->getResNameML(numbered("MiniGames/mini_ss_btn_%d_title", n)));
        title->setPosition(button->getContentSize().width / 2, -8);
        button->addChild(title);
        menu_->addChild(button);
    }
    auto* close = eng::MenuItemImage::create("MiniGames/mini_btn_close.png", "MiniGames/mini_btn_close_on.png",
                                             [this](eng::Ref* sender) { menuBackCallback(sender); });
    close->setName("mini_btn_close");
    close->setPosition(P.width - 65, P.height - 65);
    // The close button shares the menu with the games, so disabling the menu after a choice covers
    // it too.
    menu_->addChild(close);
    return true;
}

void miniGameSelector::showSelector() {
    setVisible(true);
    setTouchBlocking(true);
    popIn(panel_);
    if (HostCalls* app = HostCalls::getInstance()) app->showTriangleRecommendLayer(this, 999);
}

void miniGameSelector::closeSelector() {
    setTouchBlocking(false);
    if (panel_) panel_->removeFromParentAndCleanup(true);
    // The menu is a child of the panel, so both pointers are cleared together; the tap and back
    // key handlers test them before acting.
    panel_ = nullptr;
    menu_ = nullptr;
    // The chooser's work is done once its panel is gone; the layer leaves with it.
    removeFromParentAndCleanup(true);
}

void miniGameSelector::menuSelGameCallback(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    // Ignores a sender that is not a node, since the tag is needed, and a tap that arrives after
    // the chooser closed.
    if (!button || !menu_) return;
    // One choice per chooser: a second tap during the squash is ignored.
    menu_->setEnabled(false);
    int index = button->getTag();
    // The squash gives the game's pictures time to decode before it opens.
    miniGamePreload::game(index);
    // The index is captured by value, so the callback 0.3 seconds later does not need the button.
    button->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f), eng::ScaleTo::create(0.1f, 1.0f),
                                             eng::CallFunc::create([this, index] { onClickTagGameBtn(index); })}));
}

void miniGameSelector::onClickTagGameBtn(int index) {
    if (framesWaited_ == 0) miniSound::getInstance()->playGameSound("mini_se_click");
    // Pictures the chooser asked for still decoding (a slow machine, a quick tap): the chooser
    // stays on show, its animations running, and the game opens in the first frame that finds
    // them in, rather than its first frame stopping for the decode. Past the limit it opens
    // all the same and waits for what is left.
    if (!miniGamePreload::picturesReady() && framesWaited_ < kMostFramesWaited) {
        ++framesWaited_;
        scheduleOnce([this, index](float) { onClickTagGameBtn(index); }, 0, "open_when_decoded");
        return;
    }
    eng::RefPtr<miniGameSelector> keep(this);
    miniGameShared::getInstance()->openMiniGame(index);
    closeSelector();
}

void miniGameSelector::menuBackCallback(eng::Ref*) {
    miniSound::getInstance()->playGameSound("mini_se_click");
    stopAllActions();
    pause();
    // Comes last because it removes the root layer, and this chooser with it.
    miniGameShared::getInstance()->closeMiniGames();
}

void miniGameSelector::backKeyPressed() {
    // The key has no sender, and menuBackCallback does not use one, so null is fine here.
    if (isVisible() && panel_) menuBackCallback(nullptr);
}
