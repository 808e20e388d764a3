// The make-up pickers seen from the scene: opening them, and what each choice puts on the
// face (glasses, coloured lenses, false lashes, eye shadow).
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/makeup/UISelMakeup.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr const char* kMakeupSheet = "ImgRes/Makeup.plist";
constexpr const char* kEyesSheet = "ImgRes/Eyes.plist";
constexpr int kPickerZ = 10;
constexpr float kEndCheckDelay = 2.0f;
const eng::Vec2 kGlassesAside{500, 0};

ENG_ASSET_FRAME_RANGE(kGlassesFrames, kMakeupSheet, "dj_yanjing_%d.png", 1, 10);
ENG_ASSET_FRAME_RANGE(kLensFrames, kMakeupSheet, "dj_yingxing_%d.png", 1, 10);
ENG_ASSET_FRAME_RANGE(kLashFrames, kMakeupSheet, "dj_jiajiemao_%d.png", 1, 10);
ENG_ASSET_FRAMES(kLensCentre, kMakeupSheet, "dj_eyeball_center.png");
ENG_ASSET_FRAME_RANGE(kShadowFrames, kEyesSheet, "xz_yy_%d.png", 1, 10);

// Item n (1..10) of a numbered frame family; "" for anything else, which no sprite finds.
std::string itemFrame(const eng::AssetList& frames, int n) {
    return n >= 1 && n <= static_cast<int>(frames.size()) ? frames[n - 1] : std::string();
}

// Flies a make-up piece in from `from` to `to`, growing or shrinking to `scale` and fading in.
eng::FiniteTimeAction* arrive(eng::Vec2 to, float scale) {
    return eng::EaseOut::create(eng::Spawn::create({eng::JumpTo::create(0.5f, to, 30, 1), eng::ScaleTo::create(0.5f, scale),
                                                    eng::FadeIn::create(0.5f)}),
                                2.0f);
}
}  // namespace

UISelMakeup* UIEyes::getOpenPicker() const { return openPicker_.get(); }

void UIEyes::showPicker(UISelMakeup* picker, void (UIEyes::*callback)(int, int)) {
    if (!picker) return;
    picker->setIndex(0);
    picker->addCallBackFunc([this, callback](int index, int item) { (this->*callback)(index, item); });
    addChild(picker, kPickerZ);
    openPicker_ = picker;
}

void UIEyes::createSelYanJingDialog(eng::Vec2) { showPicker(UISelYanJing::create(nullptr), &UIEyes::yanjingDialogCallBack); }
void UIEyes::createSelMeiTongDialog(eng::Vec2) { showPicker(UISelMeiTong::create(nullptr), &UIEyes::meitongDialogCallBack); }
void UIEyes::createSelJiaJieMaoDialog(eng::Vec2) {
    showPicker(UISelJiaJieMao::create(nullptr), &UIEyes::jiajiemaoDialogCallBack);
}
void UIEyes::createSelYanYingDialog(eng::Vec2) {
    eyeShadowColour_ = -1;
    showPicker(UISelYanYing::create(nullptr), &UIEyes::yanyingDialogCallBack);
}

void UIEyes::openMakeupPicker(const std::string& toolName) {
    // The open picker stays in charge: a second one never stacks on it.
    if (openPicker_) return;
    eng::Vec2 at = eyesWorldPos();
    if (toolName == "dj_yj") createSelYanJingDialog(at);
    else if (toolName == "dj_mt") createSelMeiTongDialog(at);
    else if (toolName == "dj_jjm") createSelJiaJieMaoDialog(at);
}

void UIEyes::openEyeShadowPicker() {
    if (openPicker_) return clearPropAnimate();
    createSelYanYingDialog(eyesWorldPos());
}

eng::Vec2 UIEyes::eyesWorldPos() const {
    eng::Node* hit = findInRole("Panel_Eyes_Hit");
    return hit ? hit->getWorldPosition() : eng::Vec2{320, 700};
}

void UIEyes::afterMakeupChoice() {
    stopAllActions();
    runAction(eng::Sequence::create({eng::DelayTime::create(kEndCheckDelay), eng::CallFunc::create([this] { checkGameOver(); })}));
    openPicker_ = eng::WeakPtr<UISelMakeup>();
}

// Glasses ------------------------------------------------------------------------------

void UIEyes::yanjingDialogCallBack(int, int item) {
    if (item != 0 && roleLayout_) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kMakeupSheet);
        std::string frame = itemFrame(kGlassesFrames, item);
        if (glasses_) {
            glasses_->setSpriteFrame(frame);
        } else if ((glasses_ = eng::Sprite::createWithSpriteFrameName(frame))) {
            glasses_->setName("Glasses");
            glasses_->setScale(1.3f);
            roleLayout_->addChild(glasses_.get(), 7);
        }
        if (glasses_) setPropToNowPropStutas("dj_yj", true);
    }
    resetGlasses();
    afterMakeupChoice();
}

void UIEyes::removeGlasses() {
    if (!glasses_) return;
    glasses_->stopAllActions();
    glassesRest_ = eyesWorldPos();
    eng::Vec2 aside = glasses_->getParent()->convertToNodeSpace(glassesRest_ + kGlassesAside);
    glasses_->runAction(eng::Spawn::create({eng::JumpTo::create(0.5f, aside, 200, 1), eng::RotateTo::create(0.5f, 90)}));
}

void UIEyes::resetGlasses() {
    if (!glasses_ || !glasses_->getParent()) return;
    bool takenOff = glassesRest_.x != 0 || glassesRest_.y != 0;
    if (takenOff && glasses_->getWorldPosition().distance(glassesRest_) < 5) return;
    eng::Node* parent = glasses_->getParent();
    eng::Vec2 eyes = eyesWorldPos();
    glasses_->stopAllActions();
    glasses_->setPosition(parent->convertToNodeSpace(eyes + kGlassesAside));
    glasses_->setRotation(90);
    glasses_->runAction(eng::Spawn::create({eng::JumpTo::create(0.5f, parent->convertToNodeSpace(eyes), 200, 1),
                                            eng::RotateTo::create(0.5f, 0)}));
}

// Coloured lenses ----------------------------------------------------------------------

void UIEyes::meitongDialogCallBack(int, int item) {
    eng::Node* parent = eyeballLeft_ ? eyeballLeft_->getParent() : nullptr;
    if (item != 0 && parent) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kMakeupSheet);
        float scale = EyesData::getInstance()->getRoleResPath() == "Role6Alien" ? 1.4f : 1.3f;
        std::string frame = itemFrame(kLensFrames, item);
        if (lensLeft_ && lensRight_) {
            lensLeft_->setSpriteFrame(frame);
            lensRight_->setSpriteFrame(frame);
        } else {
            for (auto* lens : {&lensLeft_, &lensRight_}) {
                if (*lens) (*lens)->removeFromParent();
                *lens = eng::Sprite::createWithSpriteFrameName(frame);
                if (!*lens) continue;
                if (eng::Sprite* centre = eng::Sprite::createWithSpriteFrameName(kLensCentre[0])) {
                    eng::Size size = (*lens)->getContentSize();
                    centre->setPosition(size.width * 0.5f, size.height * 0.5f);
                    (*lens)->addChild(centre);
                }
                parent->addChild(lens->get(), 3);
            }
        }
        struct Side { eng::Sprite* lens; eng::Vec2 home; float out; };
        for (const Side& side : {Side{lensLeft_.get(), eyeballLeftHome_, -30}, Side{lensRight_.get(), eyeballRightHome_, 30}}) {
            if (!side.lens) continue;
            eng::Sprite* lens = side.lens;
            lens->stopAllActions();
            lens->setPosition(side.home + eng::Vec2{side.out, 0});
            lens->setScale(1.5f);
            lens->setOpacity(0);
            eng::Size size = lens->getContentSize();
            lens->runAction(eng::Sequence::create({arrive(side.home, scale), eng::CallFunc::create([this, lens, size] {
                playCureEffectOn(lens, 9, {size.width * 0.5f, size.height * 0.5f}, size.width, size.height);
            })}));
        }
        if (lensLeft_ && lensRight_) {
            setPropToNowPropStutas("dj_mt", true);
            lensesIn_ = true;
            for (eng::Node* eyeball : {eyeballLeft_, eyeballRight_}) eyeball->stopAllActions();
            eyeballLeft_->setPosition(eyeballLeftHome_);
            if (eyeballRight_) eyeballRight_->setPosition(eyeballRightHome_);
        }
    }
    afterMakeupChoice();
}

// False lashes -------------------------------------------------------------------------

void UIEyes::jiajiemaoDialogCallBack(int, int item) {
    eng::Node* parent = eyeballLeft_ ? eyeballLeft_->getParent() : nullptr;
    if (item != 0 && parent) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kMakeupSheet);
        std::string frame = itemFrame(kLashFrames, item);
        if (lashLeft_ && lashRight_) {
            lashLeft_->setSpriteFrame(frame);
            lashRight_->setSpriteFrame(frame);
        } else {
            for (auto* lash : {&lashLeft_, &lashRight_}) {
                if (*lash) (*lash)->removeFromParent();
                if ((*lash = eng::Sprite::createWithSpriteFrameName(frame))) parent->addChild(lash->get(), 4);
            }
            if (lashLeft_) lashLeft_->setFlippedX(true);
        }
        bool sorcerer = EyesData::getInstance()->getRoleResPath() == "Role3Sor";
        struct Side { eng::Sprite* lash; eng::Vec2 place; float rotation; float out; };
        const Side sides[] = {{lashLeft_.get(), sorcerer ? eng::Vec2{0, 154} : eng::Vec2{8, 172}, sorcerer ? -15.0f : 0.0f, -30},
                              {lashRight_.get(), sorcerer ? eng::Vec2{388, 154} : eng::Vec2{380, 172}, sorcerer ? 12.0f : 0.0f, 30}};
        for (const Side& side : sides) {
            if (!side.lash) continue;
            eng::Sprite* lash = side.lash;
            lash->stopAllActions();
            lash->setRotation(side.rotation);
            lash->setPosition(side.place + eng::Vec2{side.out, 0});
            lash->setScale(1.3f);
            lash->setOpacity(0);
            eng::Size size = lash->getContentSize();
            lash->runAction(eng::Sequence::create({arrive(side.place, 1.0f), eng::CallFunc::create([this, lash, size] {
                playCureEffectOn(lash, 9, {size.width * 0.5f, size.height * 0.5f}, size.width, size.height);
            })}));
        }
        if (lashLeft_ && lashRight_) setPropToNowPropStutas("dj_jjm", true);
        showFalseLashes(!eyesStretched_ && (!eyesBlink_ || !eyesBlink_->isVisible()));
    }
    afterMakeupChoice();
}

void UIEyes::showFalseLashes(bool show) {
    for (eng::Sprite* lash : {lashLeft_.get(), lashRight_.get()})
        if (lash) lash->setVisible(show);
}

// Eye shadow ---------------------------------------------------------------------------

void UIEyes::yanyingDialogCallBack(int, int item) {
    openPicker_ = eng::WeakPtr<UISelMakeup>();
    if (item < 1) {
        createTiShiJianTou(nullptr, false);
        clearPropAnimate();
        return;
    }
    eyeShadowColour_ = item;
    eyeShadowStep_ = 1;
    for (auto& shadow : shadowSprites_)
        shadow->runAction(eng::Sequence::create({eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
    shadowSprites_.clear();
    const T_PropBaseData* record = draggedRecord();
    if (!record) return clearPropAnimate();
    dropProp(*record);
}

void UIEyes::paintEyeShadow() {
    eng::Node* spot = target_.get();
    eng::Node* panel = spot ? spot->getParent() : nullptr;
    if (!panel) return;
    eng::Node* container = findInRole("role_eyes_yanying");
    if (!container && eyesOpen_) container = eyesOpen_->getParent();
    if (!container) return;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kEyesSheet);
    otherShadowSpot_.reset();
    int i = 0;
    for (eng::Node* child : panel->getChildren()) {
        bool lid = child->getName().rfind("Img_", 0) == 0;
        int index = i++;
        if (!lid) continue;
        // The lid the tool stands on is painted; the other one is where it goes next.
        if (child != spot) {
            otherShadowSpot_ = child;
            continue;
        }
        eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName(itemFrame(kShadowFrames, eyeShadowColour_));
        if (!shadow) continue;
        eng::Vec2 at = container->convertToNodeSpace(child->getWorldPosition());
        shadow->setPosition(at);
        shadow->setRotation(child->getRotation());
        shadow->setFlippedX(index != 0);
        shadow->setOpacity(0);
        container->addChild(shadow, -1);
        eng::Size size = spot->getContentSize();
        eng::WeakPtr<eng::Node> weakContainer(container);
        shadow->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeIn::create(1.0f),
                                                 eng::CallFunc::create([this, weakContainer, at, size] {
                                                     if (eng::Node* c = weakContainer.get()) playCureEffectOn(c, 9, at, size.width, size.height);
                                                 })}));
        shadowSprites_.emplace_back(shadow);
    }
    if (eyeShadowStep_ > 1) setPropToNowPropStutas("dj_yanying", true);
}
