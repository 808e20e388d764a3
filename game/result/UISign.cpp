/*
 * Fills a scroll view with clones of one template cell and turns touches on them into a purchase
 * or a pick. The stored unlock flag decides whether the cell (buy) or the button inside it (pick)
 * takes touches, and a purchase switches the two. Tags carry the identity: the cell holds the
 * index from 0, the button the sticker number from 1. A pick reports that number through callback_
 * and then closes the board.
 */
#include "game/result/UISign.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/ScrollView.h"
#include "game/frame/BaseNode.h"
#include "game/frame/HostCalls.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"

namespace {
constexpr const char* kSheet = "ImgRes/Sign.plist";
ENG_ASSET_FILES(kSignFiles, UISign::kLayout, kSheet, "ImgRes/Dialog.plist", "ImgRes/Sticker.plist");
ENG_ASSET_NODES(kSignNodes, UISign::kLayout, "Sprite_Kuang", "ScrollList", "Panel_Item", "Button_Item", "Img_Icon",
                "Panel_Lock", "Button_Close", "Sign_Title");
ENG_ASSET_FRAMES(kSignFrames, kSheet, "sign_title_en.png", "sign_title_cn.png");

std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Gives the first match under the node, or null when there is none. Searching under one clone
// matters because every cell holds children with the same names.
eng::Node* findBelow(eng::Node* node, const char* name) {
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, node, name);
    return found.empty() ? nullptr : found.front();
}

// A null node or one that is not a widget is passed over, which buySticker relies on when a cell
// has no button.
void setTouchable(eng::Node* node, bool touchable) {
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) widget->setTouchEnabled(touchable);
}
}  // namespace

// Clears the callback, so the opener sets its own afterwards. initLayer has to run before initItem
// and createInAnimate, which work on layout_.
void UISign::onCreate(void*) {
    callback_ = nullptr;
    flight_.reopen();
    initLayer();
    initItem();
    createInAnimate();
}

void UISign::onDestroy() { PlumeHelper::removeOnePlistFile("Dialog"); }

void UISign::initLayer() {
    layout_ = LoadUIFile(kLayout, true);
    if (!layout_) return;
    addChild(layout_);
    if (LocaLanguage::getInstance()->getLanguageType() == "Chinese")
        if (auto* title = layout_->findWithByName<eng::Sprite>("Sign_Title")) title->setSpriteFrame("sign_title_cn.png");
}

void UISign::initItem() {
    auto* scroll = layout_ ? layout_->findWithByName<eng::ui::ScrollView>("ScrollList") : nullptr;
    auto* cellTemplate = layout_ ? layout_->findWithByName<eng::ui::Widget>("Panel_Item") : nullptr;
    if (!scroll || !cellTemplate || !cellTemplate->getParent()) {
        eng::log("sticker board: the layout has no grid");
        return;
    }
    float width = cellTemplate->getContentSize().width;
    // Leaves a gap of a tenth of the cell between rows: a cell 200 high gives a pitch of 220, and
    // 15 rows need 3300.
    float pitch = 1.1f * cellTemplate->getContentSize().height;
    constexpr int rows = kStickers / kColumns;
    scroll->setInnerContainerSize({scroll->getContentSize().width, rows * pitch});
    // Read back instead of reusing the product, so the rows hang from the height the scroll view
    // really took.
    float innerHeight = scroll->getInnerContainerSize().height;
    eng::Node* parent = cellTemplate->getParent();
    BaseNode* layout = layout_;
    // Hands touches on the clones to the layout's own listener.
    auto report = [layout](eng::Ref* sender, TouchType type) { layout->addTouchEventListener(sender, type); };
    for (int i = 0; i < kStickers; ++i) {
        auto* cell = dynamic_cast<eng::ui::Widget*>(eng::ui::cloneNode(cellTemplate));
        if (!cell) continue;
        // Fills from the top left, row by row: index 4 falls in column 1, row 1, one width to the
        // right and one pitch down.
        cell->setPosition((i % kColumns) * width, innerHeight - (i / kColumns) * pitch);
        cell->setTag(i);
        parent->addChild(cell);
        auto* button = dynamic_cast<eng::ui::Widget*>(findBelow(cell, "Button_Item"));
        if (!button) continue;
        // One more than the cell's tag, matching the picture numbers and leaving 0 free for
        // "nothing picked" on the result screen.
        button->setTag(i + 1);
        if (auto* icon = dynamic_cast<eng::ui::ImageView*>(findBelow(button, "Img_Icon")))
            icon->loadTexture(numbered("tietu_%d.png", i + 1), eng::ui::Widget::TextureResType::PLIST);
        // With no stored flag the sticker counts as locked.
        bool unlocked = TRUserData::getSignLockStutas("ColumnName_SignLock%d", i, false);
        if (eng::Node* lock = findBelow(button, "Panel_Lock")) lock->setVisible(!unlocked);
        // Exactly one of the two takes touches: the cell while locked, the button once unlocked.
        cell->setTouchEnabled(!unlocked);
        button->setTouchEnabled(unlocked);
        // Both report, whichever of them takes touches now or after a purchase.
        cell->addTouchEventListener(report);
        button->addTouchEventListener(report);
    }
    // Removed only after the loop, which clones it; left in place it would stay in the grid as an
    // extra cell.
    cellTemplate->removeFromParent();
}

void UISign::createInAnimate() { flight_.popIn(layout_); }

void UISign::createOutAnimate() { flight_.close(this, layout_); }

void UISign::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    // Touches during the closing flight are dropped, so a board on its way out neither sells nor
    // picks.
    if (type != TouchType::ENDED || !widget || flight_.isClosing()) return;
    if (name == "Button_Close") {
        TRMusicPlay::playButtonClickSound();
        widget->stopAllActions();
        widget->setTouchEnabled(false);
        widget->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(),
                                                 eng::CallFunc::create([this] { backKeyPressed(); })}));
    } else if (name == "Panel_Item") {
        buySticker(widget);
    } else if (name == "Button_Item") {
        pickSticker(widget);
    }
}

// Takes the price and stores the unlock in one spendGold call. When that answers false the cell is
// left as it was, still locked and still taking touches.
void UISign::buySticker(eng::ui::Widget* cell) {
    int index = cell->getTag();
    // Bought already (a late second tap): nothing more to pay.
    if (index < 0 || index >= kStickers ||
        !TRUserData::spendGold(kPrice, TRUserData::signLockKey(index), TRUserData::UnlockKey::Bool))
        return;
    TRMusicPlay::playEffect2Sound();
    auto* button = dynamic_cast<eng::ui::Widget*>(findBelow(cell, "Button_Item"));
    if (eng::Node* lock = button ? findBelow(button, "Panel_Lock") : nullptr) lock->setVisible(false);
    // Repeats by hand the state initItem would set for an unlocked sticker, so the board need not
    // be rebuilt.
    setTouchable(button, true);
    cell->setTouchEnabled(false);
    if (HostCalls* app = HostCalls::getInstance()) app->trackEvent("TrackEvent_Sign");
}

void UISign::pickSticker(eng::ui::Widget* button) {
    TRMusicPlay::playButtonClickSound();
    button->stopAllActions();
    button->setTouchEnabled(false);
    eng::WeakPtr<eng::ui::Widget> weak(button);
    // The number is read now and copied, so the callback does not depend on the button still
    // existing.
    int sticker = button->getTag();
    button->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(), eng::CallFunc::create([this, weak, sticker] {
                                                 if (eng::ui::Widget* b = weak.get()) b->setTouchEnabled(true);
                                                 // The pick is reported before the board starts to
                                                 // close.
                                                 if (callback_) callback_(sticker);
                                                 createOutAnimate();
                                             })}));
}
