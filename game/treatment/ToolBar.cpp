/*
 * Runs a treatment tool's round trip and keeps the bar's pages, locks, prompts and help pictures.
 * load must come first, since it finds the panel holding the icons, then addTools, which makes the
 * done list that the prompts read. A touch clones the icon and its animation, and drop picks a
 * target. playToolAnimation flies the copy there, onArrivedAtTarget starts the frames, and
 * sendHome and onFlownBack bring it back and mark the tool done. dragged_, target_, currentPropId_
 * and flyingBack_ carry the state between these steps, and propTouchEnabled_ shuts out touches
 * from release until the trip is over.
 */
#include "game/treatment/ToolBar.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/NodeCloner.h"
#include "game/frame/BaseNode.h"
#include "game/frame/HostCalls.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"
#include "game/services/ToolHelper.h"
#include "game/treatment/DiseaseTable.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
// Pages lie side by side in one panel: page 0 shows with the panel at x = 0, page 1 with it at x =
// -640.
constexpr float kPageWidth = 640.0f;
constexpr float kFlightSpeed = 480.0f;  // units a second, to the target and back
// Scale of an icon's Panel_Scale at rest. The dragged copy grows to 1.0 and shrinks back to this
// value on its way home, so it matches the icon it lands on.
constexpr float kIconRestScale = 0.8f;
// Marks the blink so that it can be replaced without stopping the button's other actions.
constexpr int kPageBlinkTag = 0x5067;
constexpr const char* kArrowFile = "ImgRes/Object/obj_tishi.png";
// World position left of the screen, used instead of the icon's place for tools whose special row
// says thrownAway.
const eng::Vec2 kThrownAway{-300, 300};

// load builds these same paths at run time from the role and the variant number, so pattern and
// bounds have to agree with it.
ENG_ASSET_FILE_RANGE(kRole1GirlBars, "UIFile/UIProp/UIProp_Role1Girl_%d.csb", 0, 2);
ENG_ASSET_FILE_RANGE(kRole2PrimitiveBars, "UIFile/UIProp/UIProp_Role2Primitive_%d.csb", 0, 2);
ENG_ASSET_FILE_RANGE(kRole3SorBars, "UIFile/UIProp/UIProp_Role3Sor_%d.csb", 0, 2);
ENG_ASSET_FILE_RANGE(kRole4TeacherBars, "UIFile/UIProp/UIProp_Role4Teacher_%d.csb", 0, 2);
ENG_ASSET_FILE_RANGE(kRole5AtdBars, "UIFile/UIProp/UIProp_Role5Atd_%d.csb", 0, 2);
ENG_ASSET_FILE_RANGE(kRole6AlienBars, "UIFile/UIProp/UIProp_Role6Alien_%d.csb", 0, 2);
// loadAnimation joins this folder with a record's animateName at run time, so no full path appears
// there.
ENG_ASSET_FILES(kToolAnimations, "UIFile/Animation/Animate_dj_qdg.csb", "UIFile/Animation/Animate_dj_fb.csb", "UIFile/Animation/Animate_dj_sdt.csb", "UIFile/Animation/Animate_dj_jmg.csb", "UIFile/Animation/Animate_dj_yj.csb", "UIFile/Animation/Animate_dj_bd.csb", "UIFile/Animation/Animate_dj_sj.csb", "UIFile/Animation/Animate_dj_xyy.csb", "UIFile/Animation/Animate_dj_nz.csb", "UIFile/Animation/Animate_dj_pgj.csb", "UIFile/Animation/Animate_dj_fdj.csb", "UIFile/Animation/Animate_dj_mt.csb", "UIFile/Animation/Animate_dj_mq.csb", "UIFile/Animation/Animate_dj_yanying.csb", "UIFile/Animation/Animate_dj_yg.csb", "UIFile/Animation/Animate_dj_pw.csb", "UIFile/Animation/Animate_dj_jjm.csb", "UIFile/Animation/Animate_dj_yt.csb", "UIFile/Animation/Animate_dj_mb.csb", "UIFile/Animation/Animate_dj_yys.csb", "UIFile/Animation/Animate_dj_jdq.csb", "UIFile/Animation/Animate_dj_xdq.csb", "UIFile/Animation/Animate_dj_zhijin.csb");
ENG_ASSET_FILES(kHelpPictures, "ImgRes/help/help_dj_qdg.png", "ImgRes/help/help_dj_fb.png", "ImgRes/help/help_dj_sdt.png", "ImgRes/help/help_dj_jmg.png", "ImgRes/help/help_dj_yj.png", "ImgRes/help/help_dj_bd.png", "ImgRes/help/help_dj_sj.png", "ImgRes/help/help_dj_xyy.png", "ImgRes/help/help_dj_nz.png", "ImgRes/help/help_dj_pgj.png", "ImgRes/help/help_dj_fdj.png", "ImgRes/help/help_dj_mt.png", "ImgRes/help/help_dj_mq.png", "ImgRes/help/help_dj_yanying.png", "ImgRes/help/help_dj_yg.png", "ImgRes/help/help_dj_pw.png", "ImgRes/help/help_dj_jjm.png", "ImgRes/help/help_dj_yt.png", "ImgRes/help/help_dj_mb.png", "ImgRes/help/help_dj_yys.png", "ImgRes/help/help_dj_jdq.png", "ImgRes/help/help_dj_xdq.png", "ImgRes/help/help_dj_zhijin.png", "ImgRes/help/help_dj_zhijin1.png", "ImgRes/help/help_dj_yg1.png", "ImgRes/help/help_dj_yt1.png", kArrowFile);

// One replacement rule: a path containing the text is swapped for the listed roles. An unused role
// slot is nullptr and is skipped.
struct HelpSubstitution { const char* contains; const char* replacement; const char* roles[2]; };
// Help pictures drawn again for patients whose face differs.
constexpr HelpSubstitution kHelpSubstitutions[] = {
    {"help_dj_zhijin", "ImgRes/help/help_dj_zhijin1.png", {"Role3Sor", "Role4Teacher"}},
    {"help_dj_yg", "ImgRes/help/help_dj_yg1.png", {"Role2Primitive", nullptr}},
    {"help_dj_yt", "ImgRes/help/help_dj_yt1.png", {"Role5Atd", "Role4Teacher"}},
};

// Accepts a null node and returns null for it, so lookups can be chained without a check at each
// step. With several matches the first one found wins.
eng::Node* findBelow(eng::Node* node, const char* name) {
    if (!node) return nullptr;
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, node, name);
    return found.empty() ? nullptr : found.front();
}

// A done tool is only carried about and flies home, unless it can work again.
bool isSpent(const T_PropBaseData& record, bool done) { return done && !DiseaseTable::special(record.id).reusable; }

eng::Vec2 worldOf(const eng::Node* node) { return node->getWorldPosition(); }

// Node positions are relative to the parent, so a world point is converted before it is used as a
// position or a move's destination. A node without a parent gets the point unchanged.
eng::Vec2 inParentOf(const eng::Node* node, eng::Vec2 world) {
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

}  // namespace

eng::Node* ToolBar::iconScalePanel(eng::Node* icon) const { return findBelow(icon, "Panel_Scale"); }

// The lock node itself is the state: a tool is locked as long as Panel_Lock exists below its scale
// panel, and unlock ends that by removing the node.
bool ToolBar::isLocked(eng::Node* icon) const { return findBelow(iconScalePanel(icon), "Panel_Lock") != nullptr; }

bool ToolBar::unlock(eng::Node* icon) {
    eng::Node* lock = findBelow(iconScalePanel(icon), "Panel_Lock");
    if (!lock) return false;
    lock->removeFromParent();
    return true;
}

// A forced variant of 0 or more wins; otherwise a known role gets a random one and any other role
// gets 0. Role3Sor with variant 1 gives UIFile/UIProp/UIProp_Role3Sor_1.csb. If the layout or its
// panel is missing, propPanel_ stays null and the methods that walk the icons return early.
void ToolBar::load(int forced) {
    std::string role = EyesData::getInstance()->getRoleResPath();
    variant_ = forced >= 0 ? forced : EyesData::isRoleName(role) ? static_cast<int>(ToolHelper::getRandom_int(0, 2)) : 0;
    char path[160];
    std::snprintf(path, sizeof path, "UIFile/UIProp/UIProp_%s_%d.csb", role.c_str(), variant_);
    propLayout_ = scene_->LoadUIFile(path, true);
    if (!propLayout_) return;
    propLayout_->setPosition(0, 100);
    if (eng::Node* bar = scene_->findInRole("Prop_Bar")) {
        // This scene always asks for the bottom banner: the bar and its page buttons sit above its band.
        bar->setPositionY(bar->getPositionY() + HostCalls::kBannerBandHeight);
        bar->addChild(propLayout_);
    } else {
        scene_->logMissing("the patient layout", "Prop_Bar");
        scene_->addChild(propLayout_, 1);
    }
    propPanel_ = propLayout_->findWithByName("Panel_Parent");
    if (!propPanel_) scene_->logMissing(path, "Panel_Parent");
}

void ToolBar::addTools() {
    if (!propPanel_) return;
    for (eng::Node* icon : propPanel_->getChildren()) {
        const std::string& name = icon->getName();
        // The entry is made before the record is looked up, so a tool without a record still
        // counts as unfinished. The order of the panel's children becomes the order in which
        // pulseNextTool offers the tools.
        tools_.push_back({name, false});
        eng::Node* lock = findBelow(iconScalePanel(icon), "Panel_Lock");
        // The unlock saved in the user data is applied by removing the node. The lock sits below
        // the icon, so the list being walked does not change.
        if (lock && TRUserData::getPropLockStutas("Panel_Lock_" + name, false)) lock->removeFromParent();
        const T_PropBaseData* record = EyesData::getInstance()->getPropBaseData(name);
        if (!record) {
            eng::log("UIEyes: tool '%s' has no catalogue record", name.c_str());
            continue;
        }
        scene_->problems().setUp(record->id);
    }
}

// A name that is not in the list is ignored here, and isDone answers false for it.
void ToolBar::setDone(const std::string& name, bool done) {
    for (auto& tool : tools_)
        if (tool.name == name) {
            tool.done = done;
            return;
        }
}

bool ToolBar::isDone(const std::string& name) const {
    for (const auto& tool : tools_)
        if (tool.name == name) return tool.done;
    return false;
}

// Pages -------------------------------------------------------------------------------

void ToolBar::showPage(int page) {
    int from = currentPage_;
    // The lowered state is not remembered as a page to return to. From page 1, lowering twice
    // leaves previousPage_ at 1, so raiseAgain still comes back to page 1.
    if (currentPage_ != 2) previousPage_ = currentPage_;
    currentPage_ = page;
    eng::Node* left = scene_->findInRole("Button_Left");
    eng::Node* right = scene_->findInRole("Button_Right");
    // The opening state only sets the buttons; the panel stays where it is.
    if (page == -1) {
        if (left) left->setVisible(false);
        if (right) right->setVisible(true);
        return;
    }
    if (!propPanel_) return;
    // Lowering keeps the current x and moves only y, to -300. Pages 0 and 1 end at y = 0.
    eng::Vec2 destination = page == 2 ? eng::Vec2{propPanel_->getPositionX(), -300} : eng::Vec2{-kPageWidth * page, 0};
    // Coming up from below, the panel is first put under its new page, so it rises straight: page
    // 1 starts at (-640, -300) and ends at (-640, 0).
    if (from == 2 && page != 2) propPanel_->setPosition(-kPageWidth * page, -300);
    // Also drops the closing callback of an unfinished page change, so only the latest one decides
    // which button shows.
    propPanel_->stopAllActions();
    // The callbacks run on the panel and may outlive the buttons, hence the weak pointers. Both
    // buttons hide during the move; afterwards page 1 shows the left one, page 0 the right one and
    // page 2 neither.
    eng::WeakPtr<eng::Node> weakLeft(left), weakRight(right);
    propPanel_->runAction(eng::Sequence::create(
        {eng::CallFunc::create([weakLeft, weakRight] {
             if (weakLeft.get()) weakLeft.get()->setVisible(false);
             if (weakRight.get()) weakRight.get()->setVisible(false);
             TRMusicPlay::playPageSound();
         }),
         eng::MoveTo::create(0.5f, destination), eng::CallFunc::create([weakLeft, weakRight, page] {
             if (weakLeft.get()) weakLeft.get()->setVisible(page == 1);
             if (weakRight.get()) weakRight.get()->setVisible(page == 0);
         })}));
}

void ToolBar::onPageButton(eng::ui::Widget* button, int page) {
    TRMusicPlay::playButtonClickSound();
    button->stopAllActions();
    // Touch stays off until the rebound ends, so a second press cannot start another page change.
    // blinkPageButtonWhenPageDone reads the same flag to leave a pressed button alone.
    button->setTouchEnabled(false);
    eng::WeakPtr<eng::ui::Widget> weak(button);
    button->runAction(eng::Sequence::create({PlumeHelper::createRebound2Animate(), eng::CallFunc::create([this, weak, page] {
        if (eng::ui::Widget* b = weak.get()) {
            b->setTouchEnabled(true);
            // Stopping a blink can leave the button half faded, so full opacity is restored.
            b->setOpacity(255);
        }
        showPage(page);
    })}));
}

// Prompts -----------------------------------------------------------------------------

void ToolBar::pulseNextTool() {
    // Prompts stay quiet from the pick-up of a working tool until it has flown home.
    if (promptsSuppressed_ || !propPanel_) return;
    for (const auto& tool : tools_) {
        if (tool.done) continue;
        eng::Node* scale = iconScalePanel(propPanel_->getChildByName(tool.name));
        // A tool whose icon or scale panel cannot be found is passed over, and the next unfinished
        // one pulses instead.
        if (!scale) continue;
        scale->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.6f), eng::ScaleTo::create(0.5f, kIconRestScale)})));
        return;
    }
}

void ToolBar::stopPulses() {
    if (!propPanel_) return;
    for (eng::Node* icon : propPanel_->getChildren())
        if (eng::Node* scale = iconScalePanel(icon)) {
            scale->stopAllActions();
            // A pulse can be stopped at any point between 0.6 and 0.8, so the rest scale is set
            // again.
            scale->setScale(kIconRestScale);
        }
}

void ToolBar::blinkPageButtonWhenPageDone() {
    if (promptsSuppressed_ || !propPanel_) return;
    eng::Node* left = scene_->findInRole("Button_Left");
    eng::Node* right = scene_->findInRole("Button_Right");
    // showPage shows the left button only on page 1, so its visibility tells the page.
    int page = left && left->isVisible() ? 1 : 0;
    for (eng::Node* icon : propPanel_->getChildren()) {
        float x = icon->getPositionX();
        // An icon belongs to a page by its x in the panel: page 1 takes those between 640 and
        // 1280. One unfinished icon there is enough to call the blink off.
        if (x > kPageWidth * page && x < kPageWidth * (page + 1) && !isDone(icon->getName())) return;
    }
    auto* button = dynamic_cast<eng::ui::Widget*>(page == 1 ? left : right);
    // A button in the middle of its press keeps it: the blink would cut the page change off.
    if (!button || !button->isTouchEnabled()) return;
    // Repeated calls replace the running blink instead of stacking a second one on it.
    button->stopActionByTag(kPageBlinkTag);
    eng::Action* blink = eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeTo::create(0.5f, 0), eng::FadeTo::create(0.5f, 255)}));
    blink->setTag(kPageBlinkTag);
    button->runAction(blink);
}

// The hint arrows stand above the face and the bar, so their panel moves from the patient
// layout to the scene.
void ToolBar::makeHintPanel() {
    eng::Node* panel = scene_->findInRole("Panel_Tishi");
    if (!panel) {
        scene_->logMissing("the patient layout", "Panel_Tishi");
        // An empty panel stands in for the missing one, so showArrow still has a parent for its
        // arrows.
        tishiPanel_ = eng::Node::create();
        scene_->addChild(tishiPanel_, 0);
        return;
    }
    eng::Node* copy = eng::ui::cloneNode(panel);
    // The world position is worked out while the original still has its parent, so this has to
    // come before removeFromParent.
    copy->setPosition(panel->getParent()->convertToWorldSpace(panel->getPosition()));
    scene_->addChild(copy, 0);
    panel->removeFromParent();
    tishiPanel_ = copy;
}

void ToolBar::showArrow(eng::Node* marker, bool show) {
    if (!tishiPanel_) return;
    // Hiding ignores the marker, which may be null here.
    if (!show) {
        tishiPanel_->removeAllChildren();
        return;
    }
    if (!marker) return;
    eng::Sprite* arrow = eng::Sprite::create(kArrowFile);
    if (!arrow) return;
    arrow->setName("tishi_" + (marker->getParent() ? marker->getParent()->getName() : std::string()));
    // The bottom centre of the arrow sits on the marker, so it turns and pulses about that point
    // and does not drift off.
    arrow->setAnchorPoint({0.5f, 0.0f});
    arrow->setPosition(tishiPanel_->convertToNodeSpace(worldOf(marker)));
    arrow->setRotation(marker->getRotation());
    tishiPanel_->addChild(arrow);
    arrow->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.8f), eng::ScaleTo::create(0.5f, 1.0f)})));
}

// The first rule whose text occurs in the path decides. help_dj_yg.png becomes help_dj_yg1.png for
// Role2Primitive and stays as it is for Role5Atd; a path that matches no rule is returned
// unchanged.
std::string ToolBar::helpPicturePath(const std::string& path, const std::string& role) {
    for (const auto& sub : kHelpSubstitutions) {
        if (path.find(sub.contains) == std::string::npos) continue;
        for (const char* r : sub.roles)
            if (r && role == r) return sub.replacement;
        return path;
    }
    return path;
}

void ToolBar::showHelpPicture(const std::string& path, bool show) {
    // The old picture goes first in every case, so at most one is up. A file that does not exist
    // simply leaves none.
    if (helpPicture_) {
        helpPicture_->removeFromParent();
        helpPicture_ = nullptr;
    }
    if (!show) return;
    std::string file = helpPicturePath(path, EyesData::getInstance()->getRoleResPath());
    if (!eng::FileUtils::getInstance()->isFileExist(file)) return;
    eng::Sprite* picture = eng::Sprite::create(file);
    if (!picture) return;
    picture->setName("Help_Picture");
    picture->setAnchorPoint({0.0f, 0.5f});
    picture->setPosition(0, eng::Director::getInstance()->getVisibleSize().height * 0.4f);
    scene_->addChild(picture);
    helpPicture_ = picture;
}

// Picking up and dragging -------------------------------------------------------------

void ToolBar::onToolTouch(eng::Ref* sender, BaseLayer::TouchType type) {
    using TouchType = BaseLayer::TouchType;
    auto* icon = dynamic_cast<eng::ui::Widget*>(sender);
    // While a tool is being treated with or is flying home, all touches on the bar are dropped
    // here.
    if (!propTouchEnabled_ || !icon) return;
    switch (type) {
        case TouchType::BEGAN: onTouchBegan(icon); break;
        case TouchType::MOVED: onTouchMoved(icon); break;
        case TouchType::ENDED:
        case TouchType::CANCELED: onTouchEnded(icon); break;
    }
}

// The record is found through the copy's node name, so the copy must keep the name of its icon.
// Null means that nothing is held or that the tool has no record.
const T_PropBaseData* ToolBar::heldRecord() const {
    return dragged_ ? EyesData::getInstance()->getPropBaseData(dragged_->getName()) : nullptr;
}

void ToolBar::createDraggedCopy(eng::ui::Widget* icon) {
    eng::Node* copy = eng::ui::cloneNode(icon);
    copy->setRotation(0);
    // The original icon goes on receiving the touch and steers the copy, so the copy itself must
    // not take touches.
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(copy)) widget->setTouchEnabled(false);
    if (eng::Node* scale = iconScalePanel(copy)) {
        scale->stopAllActions();
        scale->setScale(1.0f);
    }
    // Touch point minus grab offset is the icon's own world position, so the copy starts exactly
    // over it. Touched at (300, 120) on an icon at (280, 100), the offset is (20, 20) and the copy
    // starts at (280, 100).
    copy->setPosition(scene_->convertToNodeSpace(icon->getTouchBeganPosition() - grabOffset_));
    scene_->addChild(copy);
    dragged_ = copy;
}

void ToolBar::loadAnimation(const T_PropBaseData& record) {
    // Cleared before anything can fail, so a tool without an animation never keeps the pointers of
    // the one before it.
    propAnimation_ = nullptr;
    propTimeline_ = nullptr;
    eng::Node* scale = iconScalePanel(dragged_);
    std::string path = "UIFile/Animation/" + record.animateName;
    BaseNode* animation = scene_->LoadUIFile(path, true);
    if (!animation || !scale) return;
    animation->setName("A_" + record.enName);
    if (eng::Node* place = findBelow(scale, ("A_" + record.enName).c_str())) {
        animation->setPosition(place->getPosition());
        animation->setAnchorPoint(place->getAnchorPoint());
        // Within this block the name means a number and hides the panel of the same name. A
        // positive scale from the special row wins; otherwise the placeholder's scale is enlarged
        // by a third, so 0.6 becomes 0.8.
        float scale = DiseaseTable::special(record.id).animationScale;
        animation->setScale(scale > 0 ? scale : place->getScale() * 1.3333334f);
    }
    animation->setRotation(0);
    animation->getRootNode()->setColor(scale->getColor());
    scale->addChild(animation);
    // The animation draws the whole tool; the icon picture would stay behind as a still copy.
    if (eng::Node* picture = findBelow(scale, "Img_Icon")) picture->setVisible(false);
    propAnimation_ = animation;
    propTimeline_ = eng::ui::LayoutLoader::createTimeline(path);
    if (!propTimeline_) return;
    // The last frame leads to onAnimationDone, which decides what follows the treatment.
    propTimeline_->setLastFrameCallFunc([this] { onAnimationDone(); });
    propTimeline_->setFrameEventCallFunc([this](const std::string& event) {
        if (event == "clock") scene_->showClockAnimate();
    });
    animation->runAction(propTimeline_);
    // The tool is held on its first frame while it is dragged; onArrivedAtTarget sets it playing.
    propTimeline_->gotoFrameAndPause(0);
}

void ToolBar::onTouchBegan(eng::ui::Widget* icon) {
    // Only one tool is held at a time: a touch on a second icon is ignored.
    if (dragged_) return;
    stopPulses();
    source_ = icon;
    grabOffset_ = icon->getTouchBeganPosition() - worldOf(icon);
    const std::string& name = icon->getName();
    // Picker tools leave before a copy is made. dragged_ stays null, so the later move and end of
    // this touch do nothing.
    if (MakeupStation::opensPicker(name)) {
        icon->stopAllActions();
        icon->runAction(PlumeHelper::createRebound2Animate());
        scene_->openMakeupPicker(name);
        scene_->makeup().removeGlasses();
        return;
    }
    createDraggedCopy(icon);
    hitAreas_.clear();
    const T_PropBaseData* record = EyesData::getInstance()->getPropBaseData(name);
    if (record) loadAnimation(*record);
    // A hidden widget loses the touch it holds, so the icon is only made transparent.
    if (!record || !DiseaseTable::special(record->id).iconStays) icon->setOpacity(0);
    eng::Node* scale = iconScalePanel(dragged_);
    // The help picture appears only for an icon whose scale panel has its full red value; a panel
    // tinted darker in red shows none.
    if (scale && scale->getColor().r == 255) showHelpPicture("ImgRes/help/help_" + name + ".png", true);
    currentPropId_ = record ? record->id : -1;
    if (!record) return;
    const PickUpSwap& swap = DiseaseTable::special(record->id).pickUp;
    // Some tools change their look once in the hand: one part of the animation is hidden and, if
    // the row names one, another is shown.
    if (swap.holder) {
        eng::Node* holder = findBelow(propAnimation_, swap.holder);
        if (eng::Node* n = findBelow(holder, swap.hide)) n->setVisible(false);
        if (eng::Node* n = swap.show ? findBelow(holder, swap.show) : nullptr) n->setVisible(true);
    }
    // A spent tool can still be carried, but it gives no hints, does not frighten the patient and
    // leaves the prompts running.
    if (isSpent(*record, isDone(name))) return;
    scene_->face().fear();
    scene_->problems().showHints(record->id, true, hitAreas_);
    scene_->makeup().removeGlasses();
    if (DiseaseTable::needsStretch(record->id)) scene_->face().stretch();
    promptsSuppressed_ = true;
}

void ToolBar::onTouchMoved(eng::ui::Widget* icon) {
    if (!dragged_) return;
    eng::Rect box = dragged_->getBoundingBox();
    for (const auto& area : hitAreas_) {
        // An area that has been taken off the face no longer counts as a place to touch.
        if (!area->getParent()) continue;
        eng::Size size = area->getContentSize();
        eng::Vec2 centre = worldOf(area);
        // The zone is the area enlarged by a fifth around its centre: 100 by 50 becomes 120 by 60,
        // reaching 60 and 30 to each side.
        eng::Rect zone(centre.x - size.width * 0.6f, centre.y - size.height * 0.6f, size.width * 1.2f, size.height * 1.2f);
        if (box.intersectsRect(zone)) {
            // Touching a zone drops the tool without waiting for the finger to lift. Touches are
            // switched off by then, so the real end of the touch has no further effect.
            onTouchEnded(icon);
            return;
        }
    }
    dragged_->setPosition(inParentOf(dragged_, icon->getTouchMovePosition() - grabOffset_));
}

void ToolBar::onTouchEnded(eng::ui::Widget*) {
    if (!dragged_ || flyingBack_ || !propTouchEnabled_) return;
    // Stays off until onFlownBack or endDragWithoutIcon switches it on again.
    propTouchEnabled_ = false;
    showHelpPicture("", false);
    const T_PropBaseData* record = heldRecord();
    if (!record || isSpent(*record, isDone(record->enName))) {
        sendHome();
        return;
    }
    int colour = scene_->makeup().eyeShadowColour();
    // A tool that needs a colour works only with one above 0. Exactly 0 sends it home, while the
    // initial -1 opens the picker and leaves the copy held.
    if (DiseaseTable::special(record->id).picksColourFirst && colour <= 0) {
        if (colour == 0) sendHome();
        else scene_->openEyeShadowPicker();
        return;
    }
    drop(*record);
}

void ToolBar::drop(const T_PropBaseData& record) {
    EyeProblems& problems = scene_->problems();
    problems.showHints(record.id, false, hitAreas_);
    // A tool of kind None gets no new target here and uses whatever setTarget left.
    if (DiseaseTable::kind(record.id) != DiseaseKind::None) target_ = problems.findTarget(record.id, dragged_);
    // Without a target there is nothing to treat: the tool goes home.
    if (!target_) {
        sendHome();
        return;
    }
    playToolAnimation(record.animateStart, record.animateEnd, false, true);
}

eng::Vec2 ToolBar::targetWorldPos() const { return target_ ? worldOf(target_) : eng::Vec2{0, 0}; }

// Flight and animation ----------------------------------------------------------------

void ToolBar::playToolAnimation(int startFrame, int endFrame, bool loop, bool animateMove) {
    const T_PropBaseData* record = heldRecord();
    if (!record || !target_) {
        sendHome();
        return;
    }
    const DiseaseRow* row = DiseaseTable::row(currentPropId_);
    eng::Vec2 destination = targetWorldPos() + eng::Vec2{0, row ? row->raise : 0.0f};
    // Time follows distance at a steady rate: 240 units take half a second. Without a move the
    // time is 0 and the copy jumps to the target.
    float seconds = animateMove ? destination.distance(worldOf(dragged_)) / kFlightSpeed : 0.0f;
    // The callback gets its own copy of the record, so it does not depend on a lookup at arrival.
    T_PropBaseData tool = *record;
    // Cancels an earlier flight along with its arrival callback, so only this one reports.
    dragged_->stopAllActions();
    dragged_->runAction(eng::Sequence::create(
        {eng::EaseExponentialOut::create(eng::MoveTo::create(seconds, inParentOf(dragged_, destination))),
         eng::CallFunc::create([this, tool, startFrame, endFrame, loop] { onArrivedAtTarget(tool, startFrame, endFrame, loop); })}));
}

void ToolBar::onArrivedAtTarget(const T_PropBaseData& record, int startFrame, int endFrame, bool loop) {
    currentPropId_ = record.id;
    // Tools of kind Group tell the problems of their arrival before the animation starts; the end
    // of the animation is reported separately by onAnimationDone.
    if (DiseaseTable::kind(record.id) == DiseaseKind::Group) scene_->problems().onToolArrived(record.id, target_.get());
    if (record.hasSound()) TRMusicPlay::playPropSound(record.soundName);
    if (DiseaseTable::isPainful(record.id) && !scene_->problems().showsTears()) scene_->face().cry(true);
    // A tool without a playable animation ends at once rather than waiting for a last frame.
    if (!propTimeline_ || propTimeline_->getDuration() <= 0) {
        onAnimationDone();
        return;
    }
    const DiseaseRow* row = DiseaseTable::row(record.id);
    // Frames 0 and 0 mean the whole animation, which then starts at frame 1 if the tool's row asks
    // for it and at 0 if not.
    if (startFrame != 0 || endFrame != 0) propTimeline_->gotoFrameAndPlay(startFrame, endFrame, loop);
    else propTimeline_->gotoFrameAndPlay(row && row->playFromFrameOne ? 1 : 0, loop);
}

void ToolBar::onAnimationDone() {
    const T_PropBaseData* record = heldRecord();
    // A last frame that comes in when the tool is gone or on its way home is ignored.
    if (!record || flyingBack_) return;
    // A tool with a problem to treat leaves the next step to EyeProblems; one of kind None goes
    // home at once.
    if (DiseaseTable::kind(currentPropId_) != DiseaseKind::None) scene_->problems().onToolAnimationDone(currentPropId_);
    else sendHome();
    scene_->face().normal();
}

// Way out for sendHome when the bar has no icon to fly to: the copy vanishes on the spot and
// touches are accepted again.
void ToolBar::endDragWithoutIcon() {
    if (source_) source_->setOpacity(255);
    if (dragged_) dragged_->removeFromParent();
    dragged_ = nullptr;
    target_.reset();
    source_.reset();
    flyingBack_ = false;
    propTouchEnabled_ = true;
}

void ToolBar::sendHome() {
    // Several paths can end in this call for the same tool; the flag lets only the first one start
    // the flight.
    if (!dragged_ || flyingBack_) return;
    eng::Node* icon = propPanel_ ? propPanel_->getChildByName(dragged_->getName()) : nullptr;
    if (!icon) {
        endDragWithoutIcon();
        return;
    }
    flyingBack_ = true;
    propTouchEnabled_ = false;
    // Paused so that the animation cannot reach its last frame during the flight.
    if (propTimeline_) propTimeline_->pause();
    // The time is measured to the icon even for a thrown-away tool, whose destination is set on
    // the next line.
    float seconds = worldOf(icon).distance(worldOf(dragged_)) / kFlightSpeed;
    eng::Vec2 destination = DiseaseTable::special(currentPropId_).thrownAway ? kThrownAway : worldOf(icon);
    eng::Node* copy = dragged_;
    std::string name = copy->getName();
    int id = currentPropId_;
    // Ends a flight to the target that is still under way, so onArrivedAtTarget is not called for
    // a tool going home.
    copy->stopAllActions();
    copy->runAction(eng::Sequence::create({eng::EaseBackOut::create(eng::MoveTo::create(seconds, inParentOf(copy, destination))),
                                           eng::CallFunc::create([this, copy, name, id] { onFlownBack(copy, name, id); })}));
    if (eng::Node* scale = iconScalePanel(copy)) scale->runAction(eng::ScaleTo::create(seconds, kIconRestScale));
    scene_->face().normal();
}

void ToolBar::onFlownBack(eng::Node* copy, const std::string& name, int id) {
    // The copy is removed below while its own action is still running this callback; the reference
    // keeps it alive until the method returns.
    eng::RefPtr<eng::Node> keep(copy);
    if (DiseaseTable::kind(id) != DiseaseKind::None) {
        target_.reset();
        // Needs the copy, so it runs before dragged_ is cleared. The tool counts as done only when
        // the problem reports itself treated; otherwise it can be picked up again.
        if (scene_->problems().finishIfTreated(id, dragged_)) setDone(name, true);
    }
    // A tool with no problem to treat has done its work once used, so a bar holding it can end.
    const T_PropBaseData* record = EyesData::getInstance()->getPropBaseData(name);
    if (record && record->id == id && DiseaseTable::kind(id) == DiseaseKind::None) setDone(name, true);
    if (eng::Node* icon = propPanel_ ? propPanel_->getChildByName(name) : nullptr) {
        icon->setVisible(true);
        // Undoes the transparency set at pick-up. This holds for a thrown-away tool too: its icon
        // is back in the bar.
        icon->setOpacity(255);
    }
    target_.reset();
    dragged_ = nullptr;
    // Both belong to the copy that is about to be removed, so the plain pointers are cleared along
    // with it.
    propAnimation_ = nullptr;
    propTimeline_ = nullptr;
    source_.reset();
    scene_->makeup().resetGlasses();
    if (scene_->face().isStretched()) scene_->face().restore();
    // Drops a check still waiting from the tool before, so the end of the visit is tested one
    // second after the latest return.
    scene_->stopAllActions();
    stopPulses();
    UIEyes* scene = scene_;
    scene_->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([scene] { scene->checkGameOver(); })}));
    promptsSuppressed_ = false;
    copy->removeFromParent();
    flyingBack_ = false;
    propTouchEnabled_ = true;
    // currentPropId_ is not reset on the way home, so it still names the tool that has just
    // returned.
    scene_->visionTest().swapFrameForGlassesOnceDone(currentPropId_);
}
