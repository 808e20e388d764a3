/*
 * Runs a picker dialog whose look and keys come from the table row of its kind. A tap on an item
 * plays a press animation and then lands in onItemSquashed(), which either buys a locked item and
 * stays open or reports an owned one and closes. Closing goes through CreateOutAnimate(), which
 * hands the result to the callback and removes the layer.
 */
#include "game/makeup/UISelMakeup.h"

#include <cstdio>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/LabelWidget.h"
#include "game/frame/BaseNode.h"
#include "game/frame/HostCalls.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"

namespace {
constexpr const char* kItemPrefix = "ListItem_";
constexpr float kCloseDelay = 1.0f;

eng::Node* lockOf(eng::Node* item) { return item ? item->getChildByName("Lock") : nullptr; }
}  // namespace

void UISelMakeup::onCreate(void*) {
    // Drops the callback of an earlier use. The index is reset as well, so addCallBackFunc() and
    // setIndex() take effect only when called after onCreate().
    CallBack().swap(callback_);
    index_ = 0;
    flight_.reopen();
    initLayer();
    initYanJingStutas();
    createInAnimate();
}

void UISelMakeup::onDestroy() { PlumeHelper::removeOnePlistFile("Dialog"); }

void UISelMakeup::initLayer() {
    const MakeupPickerRow& row = MakeupPickerTable::row(kind_);
    layout_ = LoadUIFile(row.layoutFile, true);
    if (!layout_) return;
    addChild(layout_);
    if (auto* title = layout_->findWithByName<eng::ui::LabelWidget>("Text_Title"))
        title->setString(LocaLanguage::getInstance()->getLocaText(row.titleKey));
}

void UISelMakeup::initYanJingStutas() {
    if (!layout_) return;
    for (int n = 1; n <= MakeupPickerTable::kItems; ++n) {
        eng::Node* item = layout_->findWithByName(kItemPrefix + std::to_string(n));
        if (!item) {
            eng::log("%s: no item %d", MakeupPickerTable::row(kind_).className, n);
            continue;
        }
        // onItemSquashed() builds the lock key from this tag.
        item->setTag(n);
        // A stored 0 or no entry at all means locked.
        if (eng::Node* lock = lockOf(item))
            lock->setVisible(eng::UserDefault::getInstance()->getIntegerForKey(MakeupPickerTable::lockKey(kind_, n).c_str(), 0) == 0);
    }
}

void UISelMakeup::createInAnimate() { flight_.popIn(layout_); }

void UISelMakeup::CreateOutAnimate(int index, int item) {
    // One way out: a second close (back during the fly-out, a tap on another item) would
    // report twice.
    flight_.close(this, layout_, {kCloseDelay, 0.25f}, [this, index, item] {
        if (callback_) {
            CallBack callback;
            // Emptying the member before the call makes the report happen once and lets the
            // callback install another one. Removal comes last, since it may release this layer.
            callback.swap(callback_);
            callback(index, item);
        }
        removeFromParentAndCleanup(true);
    });
}

// Item numbers start at 1, so item 0 tells the callback that nothing was chosen.
void UISelMakeup::backKeyPressed() { CreateOutAnimate(0, 0); }

void UISelMakeup::playSound(const char* file) const { TRMusicPlay::playEffectFile(file); }

void UISelMakeup::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    if (type != TouchType::ENDED || flight_.isClosing()) return;
    const MakeupPickerRow& row = MakeupPickerTable::row(kind_);
    if (name == "Button_Close") {
        playSound(row.clickSound);
        backKeyPressed();
        return;
    }
    auto* item = dynamic_cast<eng::ui::Widget*>(sender);
    if (!item || name.rfind(kItemPrefix, 0) != 0) return;
    // Stops a second tap during the press animation; onItemSquashed() turns touch on again.
    item->setTouchEnabled(false);
    playSound(row.clickSound);
    // The item may be gone when the animation ends, so the callback must not keep a plain pointer.
    eng::WeakPtr<eng::ui::Widget> weak(item);
    PlumeHelper::pressButton(item, [this, weak] {
        if (eng::ui::Widget* w = weak.get()) onItemSquashed(w);
    });
}

void UISelMakeup::onItemSquashed(eng::ui::Widget* item) {
    item->setTouchEnabled(true);
    if (flight_.isClosing()) return;
    const MakeupPickerRow& row = MakeupPickerTable::row(kind_);
    std::string key = MakeupPickerTable::lockKey(kind_, item->getTag());
    if (eng::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0) != 0) {
        // Reads the number behind the prefix: "ListItem_7" gives 7.
        int number = std::atoi(item->getName().c_str() + std::char_traits<char>::length(kItemPrefix));
        CreateOutAnimate(index_, number);
        return;
    }
    // When the gold is not spent, the item stays locked and no sound or event follows. After a
    // purchase the picker stays open, and choosing the item takes another tap.
    if (!TRUserData::spendGold(MakeupPickerTable::kPrice, key, TRUserData::UnlockKey::Integer)) return;
    playSound(row.unlockSound);
    if (eng::Node* lock = lockOf(item)) lock->setVisible(false);
    if (HostCalls* app = HostCalls::getInstance()) app->trackEvent(row.trackingEvent);
}
