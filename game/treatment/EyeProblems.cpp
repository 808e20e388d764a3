// The eye problems of a visit: their layouts, hint arrows, targets, what a tool does when it
// arrives and when it is finished, and the rules that mark a tool done.
#include <limits>
#include <map>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/ImageView.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/ToolHelper.h"
#include "game/treatment/DiseaseTable.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr const char* kCureParticle = "Particle/Start2.plist";
constexpr const char* kPlateLayout = "UIFile/UIPan.csb";
constexpr const char* kEyesSheet = "ImgRes/Eyes.plist";
ENG_ASSET_FILES(kDiseaseLayouts, "UIFile/UIEyes/UIGeDaPian.csb", "UIFile/UIEyes/UIQueBan.csb", "UIFile/UIEyes/UIJieMaoGao.csb", "UIFile/UIEyes/UIJieMaoGao_ufo.csb", "UIFile/UIEyes/UIYuQing.csb", "UIFile/UIEyes/UINaiYou.csb", "UIFile/UIEyes/UIJieMao.csb", "UIFile/UIEyes/UILvSeNianYe.csb", "UIFile/UIEyes/UIYanYing.csb", "UIFile/UIEyes/UIYanYing1.csb", "UIFile/UIEyes/UIZhenYan.csb", "UIFile/UIEyes/UIXiaoShangHen.csb", "UIFile/UIEyes/UIXueSi.csb", "UIFile/UIEyes/UIDaDouDou.csb", "UIFile/UIEyes/UIZhiFangLi.csb", "UIFile/UIEyes/UIYanShi.csb", "UIFile/UIEyes/UIYanShi1.csb", "UIFile/UIEyes/UIYanLei.csb", "UIFile/UIEyes/UIXiJun.csb", "UIFile/UIEyes/UIHeiYanQuan_js.csb", "UIFile/UIEyes/UIHeiYanQuan_kj.csb", "UIFile/UIEyes/UIYanDai.csb", "UIFile/UIEyes/UIMeiMao.csb", kPlateLayout, kCureParticle);
ENG_ASSET_NODES(kUIGeDaPianSpots, "UIFile/UIEyes/UIGeDaPian.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIQueBanSpots, "UIFile/UIEyes/UIQueBan.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIJieMaoGaoSpots, "UIFile/UIEyes/UIJieMaoGao.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIJieMaoGao_ufoSpots, "UIFile/UIEyes/UIJieMaoGao_ufo.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIYuQingSpots, "UIFile/UIEyes/UIYuQing.csb", "Panel_Parent");
ENG_ASSET_NODES(kUINaiYouSpots, "UIFile/UIEyes/UINaiYou.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIJieMaoSpots, "UIFile/UIEyes/UIJieMao.csb", "Panel_Parent");
ENG_ASSET_NODES(kUILvSeNianYeSpots, "UIFile/UIEyes/UILvSeNianYe.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIYanYingSpots, "UIFile/UIEyes/UIYanYing.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIYanYing1Spots, "UIFile/UIEyes/UIYanYing1.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIZhenYanSpots, "UIFile/UIEyes/UIZhenYan.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIXiaoShangHenSpots, "UIFile/UIEyes/UIXiaoShangHen.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIXueSiSpots, "UIFile/UIEyes/UIXueSi.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIDaDouDouSpots, "UIFile/UIEyes/UIDaDouDou.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIZhiFangLiSpots, "UIFile/UIEyes/UIZhiFangLi.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIYanShiSpots, "UIFile/UIEyes/UIYanShi.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIYanShi1Spots, "UIFile/UIEyes/UIYanShi1.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIYanLeiSpots, "UIFile/UIEyes/UIYanLei.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIXiJunSpots, "UIFile/UIEyes/UIXiJun.csb", "Panel_Parent");
ENG_ASSET_NODES(kUIMeiMaoSpots, "UIFile/UIEyes/UIMeiMao.csb", "Panel_Parent", "meimao_1", "meimao_2");
ENG_ASSET_NODES(kPlateNodes, kPlateLayout, "Img_Pan");
ENG_ASSET_FRAMES(kPupilFrames, kEyesSheet, "eye_hxs.png", "brow_stroke.png");
// Marks a spot whose fade has started: it is as good as treated.
int kCuringMark = 0;

eng::Node* childNamed(eng::Node* node, const char* name) {
    if (!node) return nullptr;
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, node, name);
    return found.empty() ? nullptr : found.front();
}

struct KindHandlers {
    void (UIEyes::*init)(int);
    void (UIEyes::*prompt)(int, const std::string&, bool);
    void (UIEyes::*target)(int);
    void (UIEyes::*animateStart)(int, const std::string&);
    void (UIEyes::*animateEnd)(int, const std::string&);
    void (UIEyes::*clear)(int, const std::string&);
};

const KindHandlers kGroupHandlers = {&UIEyes::initGroupDisease, &UIEyes::isShowPromptGroupDisease,
                                     &UIEyes::findTargetGroupDisease, &UIEyes::animateStartGroupDisease,
                                     &UIEyes::animateEndGroupDisease, &UIEyes::clearPropAnimateGroupDisease};
const KindHandlers kSingleHandlers = {&UIEyes::initSingleDisease, &UIEyes::isShowPromptSingleDisease,
                                      &UIEyes::findTargetSingleDisease, nullptr,
                                      &UIEyes::animateEndSingleDisease, &UIEyes::clearPropAnimateSingleDisease};
}  // namespace

void UIEyes::fillDiseaseHandlers() {
    initHandlers_.clear();
    promptHandlers_.clear();
    targetHandlers_.clear();
    animateStartHandlers_.clear();
    animateEndHandlers_.clear();
    clearHandlers_.clear();
    for (const DiseaseRow& row : DiseaseTable::rows()) {
        if (row.kind == DiseaseKind::None) continue;
        const KindHandlers& h = row.kind == DiseaseKind::Group ? kGroupHandlers : kSingleHandlers;
        initHandlers_[row.id] = h.init;
        promptHandlers_[row.id] = h.prompt;
        targetHandlers_[row.id] = h.target;
        if (h.animateStart) animateStartHandlers_[row.id] = h.animateStart;
        animateEndHandlers_[row.id] = h.animateEnd;
        clearHandlers_[row.id] = h.clear;
    }
}

eng::Node* UIEyes::getDiseaseNode(int id) const {
    auto it = diseaseNodes_.find(id);
    return it == diseaseNodes_.end() ? nullptr : it->second.get();
}

eng::Node* UIEyes::spotPanel(int id) const { return childNamed(getDiseaseNode(id), "Panel_Parent"); }

void UIEyes::forgetDiseaseNode(int id) { diseaseNodes_.erase(id); }

bool UIEyes::isCuring(const eng::Node* spot) { return spot->getUserData() == &kCuringMark; }

// Spots are the widgets of "Panel_Parent"; cure particles played there are not.
bool UIEyes::isOpenSpot(const eng::Node* node) {
    return dynamic_cast<const eng::ui::Widget*>(node) && !isCuring(node);
}

// Set-up ------------------------------------------------------------------------------

void UIEyes::initGroupDisease(int id) {
    if (getDiseaseNode(id)) return;
    DiseaseLayout layout = DiseaseTable::layout(id, EyesData::getInstance()->getRoleResPath());
    eng::Node* eyes = getEyesNode();
    if (!layout.file) return;
    BaseNode* node = LoadUIFile(layout.file, true);
    if (!node) return;
    if (!eyes) {
        logMissing("the patient layout", "role_eyes");
        return;
    }
    node->setPosition(eyes->getContentSize().width * 0.5f, eyes->getContentSize().height * 0.5f);
    node->setCascadeOpacityEnabled(true);
    if (layout.zOrder == -2 && eyes->getParent()) {
        node->setPosition(0, 0);
        eyes->getParent()->addChild(node, -2);
    } else {
        eyes->addChild(node, layout.zOrder);
    }
    diseaseNodes_[id] = node;
    if (id == 10) germNode_ = node;
    if (id == 8 && (plateNode_ = LoadUIFile(kPlateLayout, true))) addChild(plateNode_);
    if (DiseaseTable::needsStretch(id)) node->setVisible(false);
    if (id == 19) addPupilSpots(node);
}

void UIEyes::initSingleDisease(int id) { initGroupDisease(id); }

void UIEyes::addPupilSpots(eng::Node* diseaseNode) {
    eng::Node* panel = childNamed(diseaseNode, "Panel_Parent");
    if (!panel) return;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kEyesSheet);
    struct Side { const char* eye; const char* name; float scale; float shiftX; float markerRotation; bool markerAtRight; };
    for (const Side& side : {Side{"eye_big_left", "Img_Pupil_Left", 0.9f, 8.0f, -135.0f, false},
                             Side{"eye_big_right", "Img_Pupil_Right", 1.0f, 0.0f, 135.0f, true}}) {
        eng::Node* eye = findInRole(side.eye);
        if (!eye) continue;
        auto* spot = eng::ui::ImageView::create("eye_hxs.png", eng::ui::Widget::TextureResType::PLIST);
        spot->setName(side.name);
        spot->setAnchorPoint({0.5f, 0.5f});
        spot->setScale(side.scale);
        spot->setPosition(panel->convertToNodeSpace(eye->getWorldPosition()) + eng::Vec2{side.shiftX, 0});
        auto* marker = eng::ui::ImageView::create();
        marker->setName("obj_tishi");
        marker->setAnchorPoint({0.5f, 0.0f});
        marker->setPosition({side.markerAtRight ? spot->getContentSize().width : 0.0f, 0.0f});
        marker->setRotation(side.markerRotation);
        spot->addChild(marker);
        panel->addChild(spot);
    }
}

// Hints and targets -------------------------------------------------------------------

void UIEyes::isShowPromptGroupDisease(int id, const std::string&, bool show) {
    eng::Node* panel = spotPanel(id);
    if (!panel) return;
    if (!show) createTiShiJianTou(nullptr, false);
    for (eng::Node* spot : panel->getChildren()) {
        if (!isOpenSpot(spot)) continue;
        createTiShiJianTou(childNamed(spot, "obj_tishi"), show);
        if (show) hitAreas_.emplace_back(spot);
    }
}

void UIEyes::isShowPromptSingleDisease(int, const std::string&, bool show) {
    eng::Node* hit = findInRole("Panel_Eyes_Hit");
    if (!hit) return;
    createTiShiJianTou(childNamed(hit, "obj_tishi"), show);
    if (show) hitAreas_.emplace_back(hit);
}

eng::Node* UIEyes::nearestSpot(int id) const {
    eng::Node* panel = spotPanel(id);
    if (!panel || !dragged_) return nullptr;
    eng::Vec2 from = dragged_->getWorldPosition();
    eng::Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (eng::Node* spot : panel->getChildren()) {
        if (!isOpenSpot(spot)) continue;
        float d = spot->getWorldPosition().distance(from);
        if (d < bestDistance) {
            bestDistance = d;
            best = spot;
        }
    }
    return best;
}

void UIEyes::findTargetGroupDisease(int id) { target_ = nearestSpot(id); }

void UIEyes::findTargetSingleDisease(int) { target_ = findInRole("Panel_Eyes_Hit"); }

// Arrival -----------------------------------------------------------------------------

void UIEyes::startSpotFade(eng::Node* spot, bool cure) {
    spot->setUserData(&kCuringMark);
    eng::Vec2 world = spot->getWorldPosition();
    eng::ActionList steps{eng::DelayTime::create(1.0f), eng::FadeTo::create(1.0f, 0)};
    if (cure) steps.push_back(eng::CallFunc::create([this, world] { playCureEffectAt(world); }));
    steps.push_back(eng::RemoveSelf::create());
    spot->runAction(eng::Sequence::create(steps));
}

void UIEyes::moveSpotOntoEyes(eng::Node* spot) {
    if (!eyesOpen_) return startSpotFade(spot, true);
    eng::RefPtr<eng::Node> keep(spot);
    eng::Vec2 world = spot->getWorldPosition();
    spot->removeFromParentAndCleanup(false);
    spot->setPosition(eyesOpen_->convertToNodeSpace(world));
    eyesOpen_->addChild(spot);
    spot->setOpacity(0);
    spot->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeIn::create(1.0f),
                                           eng::CallFunc::create([this, world] { playCureEffectAt(world); })}));
}

void UIEyes::animateStartGroupDisease(int id, const std::string&) {
    using Arrival = void (UIEyes::*)(eng::Node*);
    // How a spot goes when its tool arrives; the others fade and sparkle.
    static const std::map<int, Arrival> kArrivals = {
        {3, &UIEyes::moveSpotOntoEyes},
        {5, &UIEyes::spreadCureOverSpot},
        {8, &UIEyes::fadeSpotWithoutCure},
        {13, &UIEyes::leaveSpotForEyeShadow},
        {18, &UIEyes::pencilBrow},
    };
    eng::Node* spot = target_;
    if (!spot) return;
    auto special = kArrivals.find(id);
    if (special != kArrivals.end()) (this->*(special->second))(spot);
    else startSpotFade(spot, true);
}

void UIEyes::fadeSpotWithoutCure(eng::Node* spot) { startSpotFade(spot, false); }

// The lid stays; the shadow is painted over it.
void UIEyes::leaveSpotForEyeShadow(eng::Node*) { paintEyeShadow(); }

// The pencil draws a neat brow over the patient's own: the stroke grows from the inner end as
// the tip sweeps along, then stays on the brow and moves with the face.
void UIEyes::pencilBrow(eng::Node* spot) {
    eng::Vec2 at = spot->getWorldPosition();
    startSpotFade(spot, true);
    eng::Node* best = nullptr;
    for (const char* name : {"role_brow_left", "role_brow_right"}) {
        eng::Node* brow = findInRole(name);
        if (brow && (!best || brow->getWorldPosition().distance(at) < best->getWorldPosition().distance(at))) best = brow;
    }
    auto* brow = dynamic_cast<eng::Sprite*>(best);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kEyesSheet);
    eng::Sprite* stroke = brow ? eng::Sprite::createWithSpriteFrameName("brow_stroke.png") : nullptr;
    if (!stroke) return;
    if (eng::Node* old = brow->getChildByName("Brow_Stroke")) old->removeFromParent();
    stroke->setName("Brow_Stroke");
    stroke->setFlippedX(brow->isFlippedX());
    eng::Size size = brow->getContentSize();
    stroke->setAnchorPoint({0, 0.5f});
    stroke->setPosition((size.width - stroke->getContentSize().width) / 2, size.height / 2);
    stroke->setScaleX(0);
    stroke->setOpacity(0);
    brow->addChild(stroke);
    stroke->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.4f),
         eng::Spawn::create({eng::FadeIn::create(0.3f), eng::EaseSineInOut::create(eng::ScaleTo::create(1.4f, 1.0f, 1.0f))})}));
}

void UIEyes::spreadCureOverSpot(eng::Node* spot) {
    spot->setUserData(&kCuringMark);
    eng::WeakPtr<eng::Node> weakParent(spot->getParent());
    eng::Vec2 at = spot->getPosition();
    eng::Size size = spot->getContentSize();
    spot->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeTo::create(1.0f, 0),
                                           eng::CallFunc::create([this, weakParent, at, size] {
                                               if (eng::Node* p = weakParent.get()) playCureEffectOn(p, 9, at, size.width, size.height);
                                           }),
                                           eng::RemoveSelf::create()}));
}

void UIEyes::createCureEffect() {
    if (target_) playCureEffectAt(target_->getWorldPosition());
}

void UIEyes::playCureEffectAt(eng::Vec2 world) {
    playCureEffectOn(this, 0, convertToNodeSpace(world), 0, 0);
}

void UIEyes::playCureEffectOn(eng::Node* node, int z, eng::Vec2 position, float width, float height) {
    TRMusicPlay::playEffect2Sound();
    auto* particle = eng::ParticleSystemQuad::create(kCureParticle);
    if (!particle || !node) return;
    particle->setRandomSeed(ToolHelper::getRandom_int(0, 0x7fffffff));
    if (width > 0 || height > 0) particle->setPosVar({width * 0.5f, height * 0.5f});
    particle->setPosition(position);
    node->addChild(particle, z);
    particle->runAction(eng::Sequence::create({eng::DelayTime::create(2.0f), eng::RemoveSelf::create()}));
}

// Animation end -----------------------------------------------------------------------

void UIEyes::animateEndGroupDisease(int id, const std::string&) {
    using Ending = void (UIEyes::*)();
    static const std::map<int, Ending> kEndings = {
        {8, &UIEyes::carryTargetToPlate},
        {13, &UIEyes::endEyeShadowStroke},
    };
    auto special = kEndings.find(id);
    if (special != kEndings.end()) (this->*(special->second))();
    else clearPropAnimate();
}

void UIEyes::carryTargetToPlate() {
    if (target_ && plateNode_) carrySpotToPlate(target_);
    else clearPropAnimate();
}

void UIEyes::endEyeShadowStroke() {
    if (eyeShadowStep_ == 1 && otherShadowSpot_) {
        // The first lid is painted: the brush moves on to the other one and paints again.
        eyeShadowStep_ = 2;
        target_ = otherShadowSpot_;
        return playPropAnimate(0, 0, false, true);
    }
    eyeShadowStep_ = 0;
    eyeShadowColour_ = -1;
    clearPropAnimate();
}

void UIEyes::carrySpotToPlate(eng::Node* spot) {
    eng::Node* plate = plateNode_->findWithByName("Img_Pan");
    if (!plate || !propAnimation_ || !dragged_) return clearPropAnimate();
    eng::RefPtr<eng::Node> keep(spot);
    // The tweezers hold the lash now: it stops fading where it is.
    spot->stopAllActions();
    spot->setOpacity(255);
    spot->removeFromParentAndCleanup(false);
    // The tool is drawn around its layout's anchor, which sits on the icon's placement point.
    spot->setPosition(propAnimation_->getAnchorPointInPoints());
    propAnimation_->addChild(spot, -1);
    float width = plate->getContentSize().width;
    plate->runAction(eng::Sequence::create({eng::MoveBy::create(1.0f, {width, 0}), eng::DelayTime::create(1.0f),
                                            eng::MoveBy::create(1.0f, {-width, 0}),
                                            eng::CallFunc::create([plate] { plate->removeAllChildren(); })}));
    eng::Vec2 over = plate->getWorldPosition() + eng::Vec2{width, 0};
    eng::WeakPtr<eng::Node> weakPlate(plate);
    eng::RefPtr<eng::Node> held(spot);
    dragged_->runAction(eng::Sequence::create(
        {eng::MoveTo::create(1.0f, convertToNodeSpace(over)), eng::CallFunc::create([this, held, weakPlate] {
             eng::Node* p = weakPlate.get();
             held->removeFromParentAndCleanup(true);
             if (p) {
                 held->setPosition(p->getContentSize().width * 0.5f, p->getContentSize().height * 0.5f);
                 p->addChild(held.get(), 1);
             }
             if (propTimeline_) propTimeline_->gotoFrameAndPause(0);
         }),
         eng::DelayTime::create(0.5f), eng::CallFunc::create([this] { clearPropAnimate(); })}));
}

void UIEyes::animateEndSingleDisease(int id, const std::string&) {
    using Ending = void (UIEyes::*)();
    // Tools whose end opens a dialog of its own; the others go home and take their picture.
    static const std::map<int, Ending> kEndings = {
        {9, &UIEyes::openVisionTest},
        {10, &UIEyes::openSterilisationDialog},
    };
    auto special = kEndings.find(id);
    if (special != kEndings.end()) return (this->*(special->second))();
    clearPropAnimate();
    eng::Node* node = getDiseaseNode(id);
    if (!node) return;
    node->runAction(eng::Sequence::create({eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
    forgetDiseaseNode(id);
}

void UIEyes::openVisionTest() { popupSubPropsBar(0); }

void UIEyes::shaJunCallBack(bool ok) {
    if (ok && germNode_) {
        germNode_->removeFromParent();
        germNode_.reset();
        forgetDiseaseNode(germId_);
    }
    clearPropAnimate();
}

void UIEyes::startGermPopUps() {
    germId_ = 10;
    eng::Node* panel = childNamed(germNode_, "Panel_Parent");
    if (!panel) return;
    float i = 0;
    for (eng::Node* germ : panel->getChildren()) {
        germ->stopAllActions();
        germ->setScale(0);
        germ->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(i + 0.5f), eng::ScaleTo::create(0.3f, 0.6f), eng::DelayTime::create(1.0f),
             eng::ScaleTo::create(0.3f, 0.0f), eng::DelayTime::create(2.0f)})));
        i += 1;
    }
}

// Done rules --------------------------------------------------------------------------

void UIEyes::clearPropAnimateGroupDisease(int id, const std::string& name) {
    target_.reset();
    eng::Node* node = getDiseaseNode(id);
    if (!node || nearestSpot(id)) return;
    // Spots still fading finish before the layout goes.
    node->runAction(eng::Sequence::create({eng::DelayTime::create(2.0f), eng::RemoveSelf::create()}));
    forgetDiseaseNode(id);
    setPropToNowPropStutas(name, true);
}

void UIEyes::clearPropAnimateSingleDisease(int id, const std::string& name) {
    target_.reset();
    if (!getDiseaseNode(id)) setPropToNowPropStutas(name, true);
}
