/*
 * Runs the make-up tools: opens a picker, takes the chosen item number and puts the piece on the
 * patient's face. Glasses, lenses and lashes are placed straight from onChoice() and end in
 * afterChoice(), which has the scene check for the end of the game. Eye shadow takes a longer way:
 * the choice sets the colour, then paintEyeShadow() and endEyeShadowStroke() work through the
 * lids, with eyeShadowStep_ as shared state. openPicker_ is a weak pointer that blocks a second
 * picker and is cleared once a choice is made.
 */
#include "game/treatment/MakeupStation.h"

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/makeup/MakeupPickerTable.h"
#include "game/makeup/UISelMakeup.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
constexpr const char* kMakeupSheet = "ImgRes/Makeup.plist";
constexpr int kPickerZ = 10;
constexpr float kEndCheckDelay = 2.0f;
const eng::Vec2 kGlassesAside{500, 0};

ENG_ASSET_FRAMES(kLensCentre, kMakeupSheet, "dj_eyeball_center.png");

// The tool of each picker, by MakeupPickerKind; the eye shadow's brush is dragged to a lid
// first and asks for its colour there.
struct PickerTool { const char* tool; bool opensOnTouch; };
constexpr PickerTool kPickerTools[PICKER_COUNT] = {
    {"dj_yj", true}, {"dj_mt", true}, {"dj_yanying", false}, {"dj_jjm", true}};

UISelMakeup* createPicker(int kind) {
    switch (kind) {
        case PICKER_YANJING: return UISelYanJing::create(nullptr);
        case PICKER_MEITONG: return UISelMeiTong::create(nullptr);
        case PICKER_YANYING: return UISelYanYing::create(nullptr);
        case PICKER_JIAJIEMAO: return UISelJiaJieMao::create(nullptr);
    }
    return nullptr;
}

// The sheet of a picker's item pictures, loaded before a piece is put on.
void loadItemSheet(int kind) { eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(MakeupPickerTable::row(kind).itemSheet); }

// Flies a make-up piece in from `from` to `to`, growing or shrinking to `scale` and fading in.
eng::FiniteTimeAction* arrive(eng::Vec2 to, float scale) {
    // The three changes run together for 0.5 seconds. The callers set the opacity to 0 first,
    // since the fade-in would otherwise have nothing to show.
    return eng::EaseOut::create(eng::Spawn::create({eng::JumpTo::create(0.5f, to, 30, 1), eng::ScaleTo::create(0.5f, scale),
                                                    eng::FadeIn::create(0.5f)}),
                                2.0f);
}
}  // namespace

bool MakeupStation::opensPicker(const std::string& toolName) {
    for (const PickerTool& picker : kPickerTools)
        if (picker.opensOnTouch && toolName == picker.tool) return true;
    return false;
}

UISelMakeup* MakeupStation::openPicker() const { return openPicker_.get(); }

void MakeupStation::openPicker(int kind) {
    if (kind == PICKER_YANYING) eyeShadowColour_ = -1;
    UISelMakeup* picker = createPicker(kind);
    if (!picker) return;
    picker->setIndex(0);
    picker->addCallBackFunc([this, kind](int, int item) { onChoice(kind, item); });
    scene_->addChild(picker, kPickerZ);
    openPicker_ = picker;
}

void MakeupStation::openPickerFor(const std::string& toolName) {
    if (openPicker_) return;
    for (int kind = 0; kind < PICKER_COUNT; ++kind)
        if (kPickerTools[kind].opensOnTouch && toolName == kPickerTools[kind].tool) return openPicker(kind);
}

void MakeupStation::openEyeShadowPicker() {
    // With a picker already open the brush cannot ask for a colour, so it goes back instead of
    // waiting at the lid.
    if (openPicker_) return scene_->toolBar().sendHome();
    openPicker(PICKER_YANYING);
}

void MakeupStation::onChoice(int kind, int item) {
    switch (kind) {
        case PICKER_YANJING: return putOnGlasses(item);
        case PICKER_MEITONG: return putInLenses(item);
        case PICKER_YANYING: return chooseEyeShadow(item);
        case PICKER_JIAJIEMAO: return putOnLashes(item);
    }
}

void MakeupStation::afterChoice() {
    // A new choice cancels the pending check, so two choices one second apart lead to one check,
    // two seconds after the second. It stops other actions running on the scene node as well.
    scene_->stopAllActions();
    UIEyes* scene = scene_;
    scene_->runAction(
        eng::Sequence::create({eng::DelayTime::create(kEndCheckDelay), eng::CallFunc::create([scene] { scene->checkGameOver(); })}));
    // Cleared by hand so that the next picker can open even if this one is still on the screen.
    openPicker_ = eng::WeakPtr<UISelMakeup>();
}

// Glasses ------------------------------------------------------------------------------

void MakeupStation::putOnGlasses(int item) {
    BaseNode* roleLayout = scene_->getRoleLayout();
    // Item 0 puts on nothing new, but the steps after this block still run: glasses that were
    // taken aside come back and the end check is scheduled.
    if (item != 0 && roleLayout) {
        loadItemSheet(PICKER_YANJING);
        std::string frame = MakeupPickerTable::itemFrame(PICKER_YANJING, item);
        if (glasses_) {
            glasses_->setSpriteFrame(frame);
        } else if ((glasses_ = eng::Sprite::createWithSpriteFrameName(frame))) {
            glasses_->setName("Glasses");
            glasses_->setScale(1.3f);
            roleLayout->addChild(glasses_.get(), 7);
        }
        if (glasses_) scene_->toolBar().setDone(kPickerTools[PICKER_YANJING].tool, true);
    }
    resetGlasses();
    afterChoice();
}

void MakeupStation::removeGlasses() {
    if (!glasses_) return;
    glasses_->stopAllActions();
    // The eyes' world position is noted before the glasses leave; resetGlasses() measures against
    // it to tell whether they are in place.
    glassesRest_ = scene_->eyesWorldPos();
    // Actions move a node in its parent's coordinates, so the world point 500 to the right of the
    // eyes is converted first.
    eng::Vec2 aside = glasses_->getParent()->convertToNodeSpace(glassesRest_ + kGlassesAside);
    glasses_->runAction(eng::Spawn::create({eng::JumpTo::create(0.5f, aside, 200, 1), eng::RotateTo::create(0.5f, 90)}));
}

void MakeupStation::resetGlasses() {
    if (!glasses_ || !glasses_->getParent()) return;
    // A rest of (0, 0) stands for glasses that were not taken aside yet, and those fly in.
    // Otherwise a pair within 5 units of the noted point stays: with a rest at (400, 600), glasses
    // at (402, 600) are left alone, while glasses at (900, 600) are flown back.
    bool takenOff = glassesRest_.x != 0 || glassesRest_.y != 0;
    if (takenOff && glasses_->getWorldPosition().distance(glassesRest_) < 5) return;
    eng::Node* parent = glasses_->getParent();
    eng::Vec2 eyes = scene_->eyesWorldPos();
    glasses_->stopAllActions();
    glasses_->setPosition(parent->convertToNodeSpace(eyes + kGlassesAside));
    glasses_->setRotation(90);
    glasses_->runAction(eng::Spawn::create({eng::JumpTo::create(0.5f, parent->convertToNodeSpace(eyes), 200, 1),
                                            eng::RotateTo::create(0.5f, 0)}));
}

// Coloured lenses ----------------------------------------------------------------------

void MakeupStation::putInLenses(int item) {
    EyesFace& face = scene_->face();
    // The lenses are added beside the left eyeball under the same parent, so the eyeball homes
    // serve as their positions without conversion. Without a left eyeball nothing is put in.
    eng::Node* parent = face.eyeball(0) ? face.eyeball(0)->getParent() : nullptr;
    if (item != 0 && parent) {
        loadItemSheet(PICKER_MEITONG);
        float scale = EyesData::getInstance()->getRoleResPath() == "Role6Alien" ? 1.4f : 1.3f;
        std::string frame = MakeupPickerTable::itemFrame(PICKER_MEITONG, item);
        if (lensLeft_ && lensRight_) {
            lensLeft_->setSpriteFrame(frame);
            lensRight_->setSpriteFrame(frame);
        } else {
            for (auto* lens : {&lensLeft_, &lensRight_}) {
                // A single lens, left over when its partner's picture could not be made, is taken
                // off before both are made anew.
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
        // Each lens slides inwards from 30 units outside its home: a home at x = 100 means a start
        // at 70 for the left lens and at 130 for the right one. Both shrink from 1.5 to the scale
        // chosen above.
        for (const Side& side : {Side{lensLeft_.get(), face.eyeballHome(0), -30}, Side{lensRight_.get(), face.eyeballHome(1), 30}}) {
            if (!side.lens) continue;
            eng::Sprite* lens = side.lens;
            lens->stopAllActions();
            lens->setPosition(side.home + eng::Vec2{side.out, 0});
            lens->setScale(1.5f);
            lens->setOpacity(0);
            eng::Size size = lens->getContentSize();
            lens->runAction(eng::Sequence::create({arrive(side.home, scale), eng::CallFunc::create([lens, size] {
                EyeProblems::playCureEffect(lens, 9, {size.width * 0.5f, size.height * 0.5f}, size.width, size.height);
            })}));
        }
        if (lensLeft_ && lensRight_) {
            scene_->toolBar().setDone(kPickerTools[PICKER_MEITONG].tool, true);
            // The lenses rest at the homes and do not follow the eyeballs, so the eyeballs are
            // held there from now on.
            face.fixEyeballsAtHome();
        }
    }
    afterChoice();
}

// False lashes -------------------------------------------------------------------------

void MakeupStation::putOnLashes(int item) {
    const EyesFace& face = scene_->face();
    eng::Node* parent = face.eyeball(0) ? face.eyeball(0)->getParent() : nullptr;
    if (item != 0 && parent) {
        loadItemSheet(PICKER_JIAJIEMAO);
        std::string frame = MakeupPickerTable::itemFrame(PICKER_JIAJIEMAO, item);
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
        // Places are in the coordinates of the eyeball's parent. For "Role3Sor" the lashes sit 18
        // lower and 8 further out on each side, and are tilted.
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
            lash->runAction(eng::Sequence::create({arrive(side.place, 1.0f), eng::CallFunc::create([lash, size] {
                EyeProblems::playCureEffect(lash, 9, {size.width * 0.5f, size.height * 0.5f}, size.width, size.height);
            })}));
        }
        if (lashLeft_ && lashRight_) scene_->toolBar().setDone(kPickerTools[PICKER_JIAJIEMAO].tool, true);
        // Lashes chosen during a blink or a stretch have to start hidden; EyesFace shows them when
        // the eyes open again.
        showFalseLashes(!face.isStretched() && !face.areEyesClosed());
    }
    afterChoice();
}

void MakeupStation::showFalseLashes(bool show) {
    for (eng::Sprite* lash : {lashLeft_.get(), lashRight_.get()})
        if (lash) lash->setVisible(show);
}

// Eye shadow ---------------------------------------------------------------------------

void MakeupStation::chooseEyeShadow(int item) {
    ToolBar& bar = scene_->toolBar();
    openPicker_ = eng::WeakPtr<UISelMakeup>();
    // Without a colour the brush goes home and earlier eye shadow stays, since that is faded out
    // only further down.
    if (item < 1) {
        bar.showArrow(nullptr, false);
        bar.sendHome();
        return;
    }
    eyeShadowColour_ = item;
    // Colour and step are set before drop(), because the painting reads both: step 1 is the first
    // lid, step 2 the second.
    eyeShadowStep_ = 1;
    for (auto& shadow : shadowSprites_)
        shadow->runAction(eng::Sequence::create({eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
    // The list is emptied at once, ready for the new colour's sprites; the old ones stay with
    // their parent until their fade ends and they remove themselves.
    shadowSprites_.clear();
    const T_PropBaseData* record = bar.heldRecord();
    if (!record) return bar.sendHome();
    bar.drop(*record);
}

void MakeupStation::paintEyeShadow(eng::Node* spot) {
    eng::Node* panel = spot ? spot->getParent() : nullptr;
    if (!panel) return;
    eng::Node* container = scene_->findInRole("role_eyes_yanying");
    eng::Node* eyesOpen = scene_->face().openEyes();
    if (!container && eyesOpen) container = eyesOpen->getParent();
    if (!container) return;
    loadItemSheet(PICKER_YANYING);
    // Found anew for each stroke. In the second stroke it becomes the lid already painted, and the
    // step check in endEyeShadowStroke() is what keeps the brush from going back there.
    otherShadowSpot_.reset();
    int i = 0;
    for (eng::Node* child : panel->getChildren()) {
        bool lid = child->getName().rfind("Img_", 0) == 0;
        // Counts each child, lid or not: the picture stays as drawn for the panel's first child
        // and is mirrored for a later one.
        int index = i++;
        if (!lid) continue;
        // The lid the tool stands on is painted; the other one is where it goes next.
        if (child != spot) {
            otherShadowSpot_ = child;
            continue;
        }
        eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName(MakeupPickerTable::itemFrame(PICKER_YANYING, eyeShadowColour_));
        if (!shadow) continue;
        eng::Vec2 at = container->convertToNodeSpace(child->getWorldPosition());
        shadow->setPosition(at);
        shadow->setRotation(child->getRotation());
        shadow->setFlippedX(index != 0);
        shadow->setOpacity(0);
        container->addChild(shadow, -1);
        eng::Size size = spot->getContentSize();
        // The sparkles start two seconds from now, after a wait and a fade of one second each; the
        // weak pointer lets them be skipped if the container is gone by then.
        eng::WeakPtr<eng::Node> weakContainer(container);
        shadow->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeIn::create(1.0f),
                                                 eng::CallFunc::create([weakContainer, at, size] {
                                                     if (eng::Node* c = weakContainer.get()) EyeProblems::playCureEffect(c, 9, at, size.width, size.height);
                                                 })}));
        shadowSprites_.emplace_back(shadow);
    }
    // The tool counts as done once the second lid's painting is started, not when the brush gets
    // home.
    if (eyeShadowStep_ > 1) scene_->toolBar().setDone(kPickerTools[PICKER_YANYING].tool, true);
}

void MakeupStation::endEyeShadowStroke() {
    ToolBar& bar = scene_->toolBar();
    if (eyeShadowStep_ == 1 && otherShadowSpot_) {
        // The first lid is painted: the brush moves on to the other one and paints again.
        eyeShadowStep_ = 2;
        // The step is raised before the animation starts, so that the second paintEyeShadow() sees
        // 2 and marks the tool done. A full run goes 1, 2 and then 0, with the colour back at -1.
        bar.setTarget(otherShadowSpot_.get());
        return bar.playToolAnimation(0, 0, false, true);
    }
    eyeShadowStep_ = 0;
    eyeShadowColour_ = -1;
    bar.sendHome();
}
