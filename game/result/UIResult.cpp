/*
 * Runs the result screen from named touches. Picking a sticker on the board sets signIndex_, and
 * each later touch on the drawing panel places that sticker and pushes it on stickers_, from which
 * redo pops. A photo is a chain: the tool bar and the redo button slide away, the screen is
 * captured, two blades close and open, and the first blade brings the bar and redo back. Callbacks
 * that can outlive the screen or a button hold weak pointers.
 */
#include "game/result/UIResult.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/app/ScreenCapture.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "game/frame/BaseNode.h"
#include "game/frame/GameManager.h"
#include "game/frame/HostCalls.h"
#include "game/result/UIRateUs.h"
#include "game/result/UISign.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"
#include "game/services/ToolHelper.h"

namespace {
constexpr const char* kSheet = "ImgRes/Result.plist";
constexpr const char* kStickerSheet = "ImgRes/Sticker.plist";
constexpr int kBalloons = 5;
constexpr float kBalloonSeconds[kBalloons] = {3.5f, 5.5f, 3.5f, 5.5f, 3.5f};
// Just longer than the 0.5 s slide in createToolsBarAnimate and createRedoAnimate, so both are out
// of the picture. Lengthen this whenever those slides get longer.
constexpr float kPhotoDelay = 0.51f;
// Counted from the same moment as the blades, which close by 0.25 s and hold until 0.75 s, so the
// save begins as they open again.
constexpr float kGalleryDelay = 0.8f;
// Counts among the parent's children, because the dialog is added beside this screen; the 10s set
// inside layout_ do not compete with it.
constexpr int kRateDialogZ = 11;

ENG_ASSET_FILES(kResultFiles, UIResult::kLayout, kSheet, kStickerSheet);
ENG_ASSET_NODE_RANGE(kBalloonNodes, UIResult::kLayout, "qiqiu_%d", 1, 5);
ENG_ASSET_NODE_RANGE(kWordNodes, UIResult::kLayout, "word_%d", 1, 2);
ENG_ASSET_NODE_RANGE(kShutterNodes, UIResult::kLayout, "Panel_Black_%d", 1, 2);
ENG_ASSET_NODES(kResultNodes, UIResult::kLayout, "Sprite_Tab", "Panel_Draw", "Button_Sign", "Button_Redo",
                "Button_Photo", "Button_Next");
ENG_ASSET_FRAMES(kWordFrames, kSheet, "result_word_1_en.png", "result_word_2_en.png", "result_word_1_cn.png",
                 "result_word_2_cn.png");
ENG_ASSET_FRAME_RANGE(kStickerFrames, kStickerSheet, "tietu_%d.png", 1, 45);

// Fills one number into the pattern; snprintf cuts a result longer than 63 characters instead of
// overrunning the buffer.
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
}  // namespace

void UIResult::preloadResources() {
    for (const char* layout : {kLayout, UISign::kLayout, UIRateUs::kLayout}) eng::ui::LayoutLoader::preloadResources(layout);
    for (const char* sheet : {kSheet, kStickerSheet}) eng::SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile(sheet);
}

// Counters 0 to 9 give GamePic_0.png to GamePic_9.png; counter 12 gives GamePic_2.png again, which
// replaces the older photo.
std::string UIResult::photoFileName(int counter) { return numbered("GamePic_%d.png", counter % kKeptPhotos); }

// Clears photoCallback_ along with the counters, so an owner has to register its photo callback
// after this has run.
void UIResult::onCreate(void*) {
    photoCounter_ = 0;
    photoCallback_ = nullptr;
    signIndex_ = 0;
    initLayer();
    if (HostCalls* app = HostCalls::getInstance()) app->setAdView(false, this);
}

void UIResult::initLayer() {
    layout_ = LoadUIFile(kLayout, true);
    if (!layout_) return;
    addChild(layout_);
    // Only Chinese swaps the words' frames; any other language keeps the pictures the layout came
    // with.
    if (LocaLanguage::getInstance()->getLanguageType() == "Chinese")
        for (int i = 1; i <= 2; ++i)
            if (auto* word = layout_->findWithByName<eng::Sprite>(numbered("word_%d", i)))
                word->setSpriteFrame(numbered("result_word_%d_cn.png", i));
    initBlackLayer();
    createQiQiuAnimate();
    createWordAnimate();
    if (eng::Node* tab = layout_->findWithByName("Sprite_Tab")) tab->setLocalZOrder(10);
    if (eng::Node* redo = layout_->findWithByName("Button_Redo")) {
        redo->setLocalZOrder(10);
        // There is nothing to undo yet: placeSticker shows the button, and removeNewestSticker
        // hides it again with the last sticker.
        redo->setVisible(false);
    }
}

// Sets the blades' resting places, the bottom edge and the top edge. createCaptureAnimate returns
// them to the same two heights, so change both together.
void UIResult::initBlackLayer() {
    float height = eng::Director::getInstance()->getVisibleSize().height;
    if (eng::Node* lower = layout_->findWithByName("Panel_Black_1")) lower->setPosition(0, 0);
    if (eng::Node* upper = layout_->findWithByName("Panel_Black_2")) upper->setPosition(0, height);
}

void UIResult::onNotify(unsigned id, void* data) {
    // The id check has to come before the cast, since data is read as a FrameResized only for this
    // notification.
    if (id != GameManager::kNotifyFrameResized || !layout_) return;
    // The upper blade of the camera waits above the frame's top.
    if (eng::Node* upper = layout_->findWithByName("Panel_Black_2"))
        PlumeHelper::moveWithFrame(upper, {0, static_cast<GameManager::FrameResized*>(data)->topShift()});
}

void UIResult::createQiQiuAnimate() {
    for (int i = 1; i <= kBalloons; ++i) {
        eng::Node* balloon = layout_->findWithByName(numbered("qiqiu_%d", i));
        if (!balloon) continue;
        balloon->setCascadeColorEnabled(false);
        // The move is relative, so each balloon climbs 2048 from where the layout put it: at 3.5 s
        // that averages about 585 units a second, at 5.5 s about 372, which spreads the balloons
        // out.
        balloon->runAction(eng::EaseSineInOut::create(eng::MoveBy::create(kBalloonSeconds[i - 1], {0, 2048})));
    }
}

void UIResult::createWordAnimate() {
    for (int i = 1; i <= 2; ++i) {
        eng::Node* word = layout_->findWithByName(numbered("word_%d", i));
        if (!word) continue;
        // The first word slides right by 320 and the second left by 320; the same d, negated,
        // takes each back the way it came before it removes itself.
        float d = i == 1 ? 1.0f : -1.0f;
        word->runAction(eng::Sequence::create({eng::EaseBackOut::create(eng::MoveBy::create(0.25f, {d * 320, 0})),
                                               PlumeHelper::createReboundAnimate(), eng::DelayTime::create(1.0f),
                                               eng::EaseBackOut::create(eng::MoveBy::create(0.25f, {-d * 320, 0})),
                                               eng::RemoveSelf::create()}));
    }
    // A draw above 49 ends here, so only some visits go on to the invitation.
    if (ToolHelper::getRandom_int(0, 100) > 49) return;
    // The default of false means a player with no stored answer still counts as not having rated.
    if (TRUserData::getRateUsStutas(TRUserData::kRateUs, false)) return;
    // Runs on this layer, so the wait belongs to the screen whose pointer it captures.
    runAction(eng::Sequence::create({eng::DelayTime::create(2.0f), eng::CallFunc::create([this] { openRateInvitation(); })}));
}

// Without a parent no dialog is created, because it would have nowhere to go.
void UIResult::openRateInvitation() {
    eng::Node* parent = getParent();
    UIRateUs* dialog = parent ? UIRateUs::create(nullptr) : nullptr;
    if (!dialog) return;
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    // The flight starts from the middle of the visible area: a visible size of 640 by 1136 at
    // origin (0, 0) gives (320, 568).
    dialog->createInAnimate({origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f});
    parent->addChild(dialog, kRateDialogZ);
}

// Leaves at once, without the advertisement that Button_Next asks for.
void UIResult::backKeyPressed() { GameManager::getInstance()->execute(EXECUTE_SELROLE); }

// Plays the squash and then runs the follow-up. Stopping earlier actions first makes a quick
// second press restart the squash instead of stacking another on top, and it also drops a
// follow-up still waiting. With touchOff the button ignores touches until the squash ends.
void UIResult::pressButton(eng::ui::Widget* button, bool touchOff, std::function<void()> then) {
    button->stopAllActions();
    if (touchOff) button->setTouchEnabled(false);
    eng::WeakPtr<eng::ui::Widget> weak(button);
    button->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(), eng::CallFunc::create([weak, touchOff, then] {
                                                 // Touch comes back before the follow-up runs, so the
                                                 // button works again even when the follow-up opens
                                                 // nothing.
                                                 if (eng::ui::Widget* b = weak.get(); b && touchOff) b->setTouchEnabled(true);
                                                 if (then) then();
                                             })}));
}

void UIResult::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget) return;
    if (name == "Button_Sign") {
        TRMusicPlay::playButtonClickSound();
        pressButton(widget, true, [this] { openStickerBoard(); });
    } else if (name == "Button_Redo") {
        TRMusicPlay::playButtonClickSound();
        // Touch stays on and the removal does not wait for the squash, so each quick tap takes
        // away one more sticker.
        pressButton(widget, false, nullptr);
        removeNewestSticker();
    } else if (name == "Panel_Draw") {
        placeSticker(widget);
    } else if (name == "Button_Photo") {
        // Does not use pressButton, because the photo has to follow the bar's slide by a fixed
        // time and not the length of the squash.
        widget->stopAllActions();
        widget->setTouchEnabled(false);
        createToolsBarAnimate(false);
        createRedoAnimate(false);
        eng::WeakPtr<eng::ui::Widget> weak(widget);
        // Together: the photo once the bar is away, and the button's squash.
        widget->runAction(eng::Spawn::create(
            {eng::Sequence::create({eng::DelayTime::create(kPhotoDelay), eng::CallFunc::create([this] { takePhoto(); })}),
             eng::Sequence::create({PlumeHelper::createRebound2Animate(), eng::CallFunc::create([weak] {
                                        if (eng::ui::Widget* b = weak.get()) b->setTouchEnabled(true);
                                    })})}));
    } else if (name == "Button_Next") {
        TRMusicPlay::playButtonClickSound();
        // Captures nothing of this screen, since execute may replace it before the advertisement
        // is asked for.
        pressButton(widget, true, [] {
            GameManager::getInstance()->execute(EXECUTE_SELROLE);
            if (HostCalls* app = HostCalls::getInstance()) app->showInterAD();
        });
    }
}

void UIResult::openStickerBoard() {
    eng::Node* parent = getParent();
    UISign* board = parent ? UISign::create(nullptr) : nullptr;
    if (!board) return;
    // The board hangs on the parent, not on this screen, so its answer may come when this screen
    // is gone.
    eng::WeakPtr<UIResult> weak(this);
    // Registered after create, because UISign::onCreate clears the board's callback.
    board->addCallBackFunc([weak](int index) {
        if (UIResult* self = weak.get()) self->setSignIndex(index);
    });
    parent->addChild(board, 11);
}

// Places a copy of the picked sticker where the touch ended. The pick stays in signIndex_, so
// further touches place further copies; index 7 uses tietu_7.png.
void UIResult::placeSticker(eng::ui::Widget* panel) {
    // Zero means nothing has been picked yet; the board's numbers start at 1.
    if (signIndex_ == 0) return;
    auto* sticker = eng::ui::ImageView::create(numbered("tietu_%d.png", signIndex_), eng::ui::Widget::TextureResType::PLIST);
    if (!sticker) return;
    TRMusicPlay::playButtonClickSound();
    sticker->setName("Result_Sign");
    // The touch is in screen space; the panel need not sit at the origin.
    sticker->setPosition(panel->convertToNodeSpace(panel->getTouchEndPosition()));
    panel->addChild(sticker);
    sticker->runAction(PlumeHelper::createRebound2Animate());
    // Stickers are kept in the order they were placed, which is what makes back() the newest for
    // undo.
    stickers_.emplace_back(sticker);
    if (eng::Node* redo = layout_->findWithByName("Button_Redo")) redo->setVisible(true);
}

void UIResult::removeNewestSticker() {
    if (stickers_.empty()) return;
    // Taken off the panel before the pop, while the vector's reference still keeps the sticker
    // alive.
    stickers_.back()->removeFromParent();
    stickers_.pop_back();
    if (stickers_.empty())
        if (eng::Node* redo = layout_->findWithByName("Button_Redo")) redo->setVisible(false);
}

// Slides the bar by twice its own height, down to hide and up to show: a height of 120 moves it
// 240. The moves are relative, so each hide needs exactly one show, or the bar ends up somewhere
// else.
void UIResult::createToolsBarAnimate(bool show) {
    eng::Node* tab = layout_ ? layout_->findWithByName("Sprite_Tab") : nullptr;
    if (!tab) return;
    float d = show ? 1.0f : -1.0f;
    // Told as the bar starts to leave, so what it moves (the home button) is out of the photo
    // taken 0.51 s later; told once the bar is back when it returns.
    if (!show && photoCallback_) photoCallback_(false);
    eng::WeakPtr<UIResult> weak(this);
    tab->runAction(eng::Sequence::create({eng::EaseSineOut::create(eng::MoveBy::create(0.5f, {0, 2 * d * tab->getContentSize().height})),
                                          eng::CallFunc::create([weak, show] {
                                              UIResult* self = weak.get();
                                              if (show && self && self->photoCallback_) self->photoCallback_(true);
                                          })}));
}

// Slides left by the button's width plus 10 to hide and right by the same to show. It moves even
// while the button is invisible, which keeps the two moves paired.
void UIResult::createRedoAnimate(bool show) {
    eng::Node* redo = layout_ ? layout_->findWithByName("Button_Redo") : nullptr;
    if (!redo) return;
    float d = show ? 1.0f : -1.0f;
    redo->runAction(eng::EaseSineOut::create(eng::MoveBy::create(0.5f, {d * (redo->getContentSize().width + 10), 0})));
}

void UIResult::takePhoto() {
    // The counter goes up when the photo is asked for, so a failed capture uses up a number too.
    std::string name = photoFileName(photoCounter_++);
    eng::WeakPtr<UIResult> weak(this);
    // A screen left before the answer comes drops it: nothing to animate, nothing to save.
    eng::captureScreen([weak](bool ok, const std::string& path) {
        if (UIResult* self = weak.get()) self->afterCapture(ok, path);
        else eng::log("photo answer after the result screen closed: dropped");
    }, name);
}

void UIResult::afterCapture(bool succeeded, const std::string& path) {
    // Comes before the success check because the blades also bring the bar and the redo button
    // back; without it a failed capture would leave both off the screen.
    createCaptureAnimate();
    if (!succeeded) {
        eng::log("photo not taken: capture to %s failed", path.c_str());
        return;
    }
    TRMusicPlay::playPhotoSound();
    // Reads the file back first, so that a picture which cannot be decoded never reaches the
    // gallery.
    eng::Image check;
    if (!check.initWithFile(path)) {
        eng::log("photo not saved: %s cannot be read back", path.c_str());
        return;
    }
    eng::log("photo taken: %s", path.c_str());
    // The path is copied into the callback, as the reference passed in need not last until the
    // delay ends.
    runAction(eng::Sequence::create({eng::DelayTime::create(kGalleryDelay), eng::CallFunc::create([path] {
                                         if (HostCalls* app = HostCalls::getInstance()) app->saveImageToPhotos(path);
                                     })}));
}

void UIResult::createCaptureAnimate() {
    if (!layout_) return;
    float height = eng::Director::getInstance()->getVisibleSize().height;
    for (int i = 1; i <= 2; ++i) {
        eng::Node* blade = layout_->findWithByName(numbered("Panel_Black_%d", i));
        if (!blade) continue;
        float home = i == 1 ? 0.0f : height;
        blade->setLocalZOrder(10);
        // Both blades meet at half height after 0.25 s, stay shut until 0.75 s and are home at 1.0
        // s. The targets are absolute, so repeated photos do not make them drift.
        eng::ActionList steps{eng::MoveTo::create(0.25f, {0, height * 0.5f}), eng::DelayTime::create(0.5f),
                              eng::MoveTo::create(0.25f, {0, home})};
        // Only the first blade carries this step: run for both, the relative moves would push the
        // bar and the redo button twice as far as they left.
        if (i == 1) steps.push_back(eng::CallFunc::create([this] {
            createToolsBarAnimate(true);
            createRedoAnimate(true);
        }));
        blade->runAction(eng::Sequence::create(steps));
    }
}
