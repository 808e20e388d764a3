/*
 * Credits gems and floats the pop-up that shows them. createAnimate pays first, then loads the
 * layout, fills in the count and starts an animation that ends by removing the layer. payArcadeWin
 * draws the amount and goes through createAnimate when a scene is running, or credits directly
 * when there is none.
 */
#include "game/frame/UIReward.h"

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextAtlas.h"
#include "game/frame/BaseNode.h"
#include "game/services/TRUserData.h"
#include "game/services/ToolHelper.h"

namespace {
ENG_ASSET_FILES(kRewardFiles, UIReward::kLayout, UIReward::kAtlas, "ImgRes/Reward.plist");
ENG_ASSET_NODES(kRewardNodes, UIReward::kLayout, "Panel_Gem", "Gem_Icon", "Gem_num");
constexpr int kGlyphWidth = 47;
constexpr int kGlyphHeight = 61;
constexpr float kSeconds = 3.0f;
}  // namespace

void UIReward::createAnimate(int count, eng::Vec2 position, bool) {
    // One pop-up pays once, however often it is asked to show.
    if (!paid_ && count > 0) {
        // showPaid sets this flag beforehand, so its gems are shown but not credited again. Paying
        // ahead of the layout load means that a missing layout costs only the picture.
        paid_ = true;
        // This frame opens the pop-up: the gems are written (and logged) as the next one starts.
        eng::UserDefault::NextFrame later;
        TRUserData::changePlayerGold(count, "", TRUserData::UnlockKey::Bool, "gem reward");
    }
    BaseNode* layout = LoadUIFile(kLayout, true);
    if (!layout) return;
    addChild(layout);
    eng::Node* panel = layout->findWithByName("Panel_Gem");
    eng::Node* icon = layout->findWithByName("Gem_Icon");
    auto* number = layout->findWithByName<eng::ui::TextAtlas>("Gem_num");
    if (!panel || !icon || !number) {
        eng::log("gem pop-up: the layout lacks its panel, gem or number");
        return;
    }
    panel->setPosition(position);
    // '/' is the atlas's first character and comes just before '0' in ASCII, so a count of 3 gives
    // the text "/3", glyphs 0 and 4.
    number->setProperty("/" + std::to_string(count), kAtlas, kGlyphWidth, kGlyphHeight, '/');
    float iconWidth = icon->getContentSize().width;
    number->setPosition(iconWidth, number->getPositionY());
    // The number starts where the gem ends, so the panel's width is the sum of the two.
    panel->setContentSize({iconWidth + number->getContentSize().width, panel->getContentSize().height});
    // The action may outlive this layer's other owners, so it holds only a weak pointer and does
    // nothing once the layer is gone.
    eng::WeakPtr<UIReward> weak(this);
    panel->runAction(eng::Sequence::create({eng::Spawn::create({eng::MoveBy::create(kSeconds, {0, 200}), eng::FadeTo::create(kSeconds, 0)}),
                                            eng::CallFunc::create([weak] {
                                                if (UIReward* self = weak.get()) self->removeFromParent();
                                            })}));
}

int UIReward::payArcadeWin() {
    // The remainder is 0 to 2, so a draw of 10000 leaves 1 and pays 2 gems.
    int gems = static_cast<int>(ToolHelper::getRandom_int(0, 10000) % 3) + 1;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    UIReward* reward = scene ? UIReward::create(nullptr) : nullptr;
    if (!reward) {
        // No scene to show it in: the gems are still the player's.
        TRUserData::changePlayerGold(gems, "", TRUserData::UnlockKey::Bool, "gem reward");
        return gems;
    }
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    reward->createAnimate(gems, {visible.width * 0.5f, visible.height * 0.5f}, false);
    scene->addChild(reward, kRunningSceneZ);
    return gems;
}
