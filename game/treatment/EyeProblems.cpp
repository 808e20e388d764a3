/*
 * Runs a patient's eye problems from first appearance to cure. setUp loads a problem's layout,
 * hangs it on the face and records it in nodes_ under its tool id; the later steps find it there
 * and take their behaviour from DiseaseTable. findTarget picks what a tool works on, onToolArrived
 * starts the change on that spot, onToolAnimationDone ends the tool's turn, and finishIfTreated
 * decides whether a whole group is cured. A fading spot stays in its panel for a while but is
 * marked, so searches pass over it. Many effects are timed actions whose callbacks use this
 * object, so it must outlive them.
 */
#include "game/treatment/EyeProblems.h"

#include <limits>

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
// The layout names repeat those in DiseaseTable's rows, so keep the two in step when a row gets a
// new picture.
ENG_ASSET_FILES(kDiseaseLayouts, "UIFile/UIEyes/UIGeDaPian.csb", "UIFile/UIEyes/UIQueBan.csb", "UIFile/UIEyes/UIJieMaoGao.csb", "UIFile/UIEyes/UIJieMaoGao_ufo.csb", "UIFile/UIEyes/UIYuQing.csb", "UIFile/UIEyes/UINaiYou.csb", "UIFile/UIEyes/UIJieMao.csb", "UIFile/UIEyes/UILvSeNianYe.csb", "UIFile/UIEyes/UIYanYing.csb", "UIFile/UIEyes/UIYanYing1.csb", "UIFile/UIEyes/UIZhenYan.csb", "UIFile/UIEyes/UIXiaoShangHen.csb", "UIFile/UIEyes/UIXueSi.csb", "UIFile/UIEyes/UIDaDouDou.csb", "UIFile/UIEyes/UIZhiFangLi.csb", "UIFile/UIEyes/UIYanShi.csb", "UIFile/UIEyes/UIYanShi1.csb", "UIFile/UIEyes/UIYanLei.csb", "UIFile/UIEyes/UIXiJun.csb", "UIFile/UIEyes/UIHeiYanQuan_js.csb", "UIFile/UIEyes/UIHeiYanQuan_kj.csb", "UIFile/UIEyes/UIYanDai.csb", "UIFile/UIEyes/UIMeiMao.csb", kPlateLayout, kCureParticle);
// Code here finds the spots of a layout as children of its "Panel_Parent". The three dark circle
// layouts of id 17 have no such entry: that problem is treated as a whole and its panel is never
// searched.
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

// Accepts a null node and then returns null, so lookups can be chained without a check in between.
// When several nodes share the name, the first one found is used.
eng::Node* childNamed(eng::Node* node, const char* name) {
    if (!node) return nullptr;
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, node, name);
    return found.empty() ? nullptr : found.front();
}

// Compares the address of the mark, not its value. The user data of a spot is therefore reserved
// for this purpose; storing anything else there would make a fading spot count as open again.
bool isCuring(const eng::Node* spot) { return spot->getUserData() == &kCuringMark; }

// Spots are the widgets of "Panel_Parent"; cure particles played there are not.
bool isOpenSpot(const eng::Node* node) { return dynamic_cast<const eng::ui::Widget*>(node) && !isCuring(node); }
}  // namespace

// Null means that the id has no layout recorded at the moment, either because nothing was drawn
// for it or because it has been dropped. setUp and finishIfTreated both build on this.
eng::Node* EyeProblems::node(int id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : it->second.get();
}

eng::Node* EyeProblems::spotPanel(int id) const { return childNamed(node(id), "Panel_Parent"); }

// nodes_ keeps no layout details, so the table is asked again with the current patient's name. The
// same id can be tears for one patient and a plain picture for another, as with id 22.
bool EyeProblems::showsTears() const {
    std::string role = EyesData::getInstance()->getRoleResPath();
    for (const auto& [id, problem] : nodes_)
        if (DiseaseTable::layout(id, role).tears) return true;
    return false;
}

// Set-up ------------------------------------------------------------------------------

// Both kinds draw their layout the same way; a problem without one is only a target.
void EyeProblems::setUp(int id) {
    // The second test makes a repeated call harmless: a problem already on the face does not get a
    // second layout on top.
    if (DiseaseTable::kind(id) == DiseaseKind::None || node(id)) return;
    DiseaseLayout layout = DiseaseTable::layout(id, EyesData::getInstance()->getRoleResPath());
    eng::Node* eyes = scene_->getEyesNode();
    if (!layout.file) return;
    BaseNode* node = scene_->LoadUIFile(layout.file, true);
    if (!node) return;
    if (!eyes) {
        scene_->logMissing("the patient layout", "role_eyes");
        return;
    }
    // Centres the layout on the eyes. This position is in the space of the eyes node, which is why
    // the branch below replaces it when the parent is a different one.
    node->setPosition(eyes->getContentSize().width * 0.5f, eyes->getContentSize().height * 0.5f);
    // Lets the fades that onEyesStretched and onToolAnimationDone run on this node carry over to
    // the pictures inside it.
    node->setCascadeOpacityEnabled(true);
    // Depth -2 is the table's sign for a layout that belongs beside the eyes, not inside them. If
    // the eyes have no parent, it is added to the eyes like any other.
    if (layout.zOrder == -2 && eyes->getParent()) {
        node->setPosition(0, 0);
        eyes->getParent()->addChild(node, -2);
    } else {
        eyes->addChild(node, layout.zOrder);
    }
    nodes_[id] = node;
    SetUpExtra extra = DiseaseTable::special(id).extra;
    // A second reference beside nodes_, used by startGermPopUps and sterilised.
    if (extra == SetUpExtra::Germs) germNode_ = node;
    if (extra == SetUpExtra::Plate && (plateNode_ = scene_->LoadUIFile(kPlateLayout, true))) scene_->addChild(plateNode_);
    // Stays hidden until onEyesStretched shows it.
    if (DiseaseTable::needsStretch(id)) node->setVisible(false);
    // Has to come after the layout joined the face, because the spots are placed by converting
    // world positions into the layout's panel.
    if (extra == SetUpExtra::PupilSpots) addPupilSpots(node);
}

// Adds one spot per pupil to the spots already in the layout. They are image widgets placed
// directly in the panel, so isOpenSpot accepts them and they are hinted, targeted and counted like
// the others.
void EyeProblems::addPupilSpots(eng::Node* problem) {
    eng::Node* panel = childNamed(problem, "Panel_Parent");
    if (!panel) return;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kEyesSheet);
    // The values that differ between the two eyes; the loop body is otherwise shared. A missing
    // eye is skipped without affecting the other one.
    struct Side { const char* eye; const char* name; float scale; float shiftX; float markerRotation; bool markerAtRight; };
    for (const Side& side : {Side{"eye_big_left", "Img_Pupil_Left", 0.9f, 8.0f, -135.0f, false},
                             Side{"eye_big_right", "Img_Pupil_Right", 1.0f, 0.0f, 135.0f, true}}) {
        eng::Node* eye = scene_->findInRole(side.eye);
        if (!eye) continue;
        auto* spot = eng::ui::ImageView::create("eye_hxs.png", eng::ui::Widget::TextureResType::PLIST);
        spot->setName(side.name);
        spot->setAnchorPoint({0.5f, 0.5f});
        spot->setScale(side.scale);
        // The eye and the panel have different parents, so the position travels through world
        // space. The left spot is then moved 8 units along the panel's x axis.
        spot->setPosition(panel->convertToNodeSpace(eye->getWorldPosition()) + eng::Vec2{side.shiftX, 0});
        auto* marker = eng::ui::ImageView::create();
        // showHints searches each spot for a child of this name to attach the arrow. The marker
        // has no picture and only supplies a position and a rotation.
        marker->setName("obj_tishi");
        marker->setAnchorPoint({0.5f, 0.0f});
        // Sits at a bottom corner of the spot, the left one for the left eye and the right one for
        // the right eye, with mirrored rotations.
        marker->setPosition({side.markerAtRight ? spot->getContentSize().width : 0.0f, 0.0f});
        marker->setRotation(side.markerRotation);
        spot->addChild(marker);
        panel->addChild(spot);
    }
}

// Hints and targets -------------------------------------------------------------------

void EyeProblems::showHints(int id, bool show, std::vector<eng::RefPtr<eng::Node>>& hitAreas) {
    ToolBar& bar = scene_->toolBar();
    DiseaseKind kind = DiseaseTable::kind(id);
    if (kind == DiseaseKind::Group) {
        eng::Node* panel = spotPanel(id);
        if (!panel) return;
        if (!show) bar.showArrow(nullptr, false);
        for (eng::Node* spot : panel->getChildren()) {
            // Spots already fading get neither an arrow nor a hit area.
            if (!isOpenSpot(spot)) continue;
            bar.showArrow(childNamed(spot, "obj_tishi"), show);
            // Appends to the caller's list without clearing it. The entries are counted
            // references, so a listed spot stays alive even after it leaves its panel.
            if (show) hitAreas.emplace_back(spot);
        }
    } else if (kind == DiseaseKind::Single) {
        // Single problems have no spots of their own and share one hit panel on the face.
        // findTarget returns the same node, so the hint and the target agree.
        eng::Node* hit = scene_->findInRole("Panel_Eyes_Hit");
        if (!hit) return;
        bar.showArrow(childNamed(hit, "obj_tishi"), show);
        if (show) hitAreas.emplace_back(hit);
    }
}

// Measures in world space, because the tool and the spots sit under different parents. On a tie
// the earlier child wins: distances 120, 45 and 45 pick the second spot. A null result for a real
// fromNode means that no open spot is left, which finishIfTreated uses as its test.
eng::Node* EyeProblems::nearestSpot(int id, const eng::Node* fromNode) const {
    eng::Node* panel = spotPanel(id);
    if (!panel || !fromNode) return nullptr;
    eng::Vec2 from = fromNode->getWorldPosition();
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

eng::Node* EyeProblems::findTarget(int id, const eng::Node* from) const {
    switch (DiseaseTable::kind(id)) {
        case DiseaseKind::Group: return nearestSpot(id, from);
        case DiseaseKind::Single: return scene_->findInRole("Panel_Eyes_Hit");
        case DiseaseKind::None: break;
    }
    return nullptr;
}

// Arrival -----------------------------------------------------------------------------

void EyeProblems::startSpotFade(eng::Node* spot, bool cure) {
    // Set at once, not at the end of the fade: the spot remains in the panel for two more seconds,
    // and nearestSpot would otherwise offer it to the tool again.
    spot->setUserData(&kCuringMark);
    // Read now and copied into the callback, so the sparkle appears where the spot was when the
    // tool arrived.
    eng::Vec2 world = spot->getWorldPosition();
    // One second of waiting plus one of fading. finishIfTreated keeps the layout for the same two
    // seconds, so change these times together.
    eng::ActionList steps{eng::DelayTime::create(1.0f), eng::FadeTo::create(1.0f, 0)};
    if (cure) steps.push_back(eng::CallFunc::create([this, world] { playCureEffectAt(world); }));
    // Comes last because removing the spot ends its actions, and with them any step still to come.
    steps.push_back(eng::RemoveSelf::create());
    spot->runAction(eng::Sequence::create(steps));
}

void EyeProblems::moveSpotOntoEyes(eng::Node* spot) {
    eng::Node* eyesOpen = scene_->face().openEyes();
    // Without open eyes to move to, the spot is treated like an ordinary one and fades away.
    if (!eyesOpen) return startSpotFade(spot, true);
    // Leaving the parent may release the last reference, so this one bridges the gap until the new
    // parent takes over.
    eng::RefPtr<eng::Node> keep(spot);
    eng::Vec2 world = spot->getWorldPosition();
    spot->removeFromParentAndCleanup(false);
    // The world position was read before the spot left its parent. Converting it into the new
    // parent's space keeps the spot at the same place on screen.
    spot->setPosition(eyesOpen->convertToNodeSpace(world));
    eyesOpen->addChild(spot);
    // The spot reappears as part of the open eyes instead of vanishing. It needs no curing mark,
    // because it has left the panel that nearestSpot searches.
    spot->setOpacity(0);
    spot->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeIn::create(1.0f),
                                           eng::CallFunc::create([this, world] { playCureEffectAt(world); })}));
}

// Chooses the spot's reaction from the table: id 3 moves its spot onto the eyes, id 5 spreads the
// sparkle, id 18 draws a brow, and ids without a special arrival fade with a sparkle. A null spot
// is ignored.
void EyeProblems::onToolArrived(int id, eng::Node* spot) {
    if (!spot) return;
    switch (DiseaseTable::special(id).arrival) {
        case Arrival::Fade: return startSpotFade(spot, true);
        case Arrival::FadeWithoutCure: return startSpotFade(spot, false);
        case Arrival::MoveOntoEyes: return moveSpotOntoEyes(spot);
        case Arrival::SpreadCure: return spreadCureOverSpot(spot);
        // The lid stays; the shadow is painted over it.
        case Arrival::EyeShadow: return scene_->makeup().paintEyeShadow(spot);
        case Arrival::PencilBrow: return pencilBrow(spot);
    }
}

// The pencil draws a neat brow over the patient's own: the stroke grows from the inner end as
// the tip sweeps along, then stays on the brow and moves with the face.
void EyeProblems::pencilBrow(eng::Node* spot) {
    eng::Vec2 at = spot->getWorldPosition();
    startSpotFade(spot, true);
    eng::Node* best = nullptr;
    for (const char* name : {"role_brow_left", "role_brow_right"}) {
        eng::Node* brow = scene_->findInRole(name);
        // The spot does not say which side it belongs to, so the brow closest to it is taken.
        if (brow && (!best || brow->getWorldPosition().distance(at) < best->getWorldPosition().distance(at))) best = brow;
    }
    auto* brow = dynamic_cast<eng::Sprite*>(best);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kEyesSheet);
    eng::Sprite* stroke = brow ? eng::Sprite::createWithSpriteFrameName("brow_stroke.png") : nullptr;
    // The spot is already fading at this point, so it is treated even when no brow sprite or
    // stroke picture is available.
    if (!stroke) return;
    // Drawing again replaces the earlier stroke instead of stacking a second one on the brow.
    if (eng::Node* old = brow->getChildByName("Brow_Stroke")) old->removeFromParent();
    stroke->setName("Brow_Stroke");
    stroke->setFlippedX(brow->isFlippedX());
    eng::Size size = brow->getContentSize();
    // Anchored at its left edge, so scaling x from 0 to 1 extends the stroke in one direction
    // instead of from the middle.
    stroke->setAnchorPoint({0, 0.5f});
    // Centres the full-length stroke: on a brow 100 wide, a stroke of 80 starts at 10 and ends at
    // 90.
    stroke->setPosition((size.width - stroke->getContentSize().width) / 2, size.height / 2);
    stroke->setScaleX(0);
    stroke->setOpacity(0);
    brow->addChild(stroke);
    // Starts after 0.4 seconds and is complete at 1.8, just before the old brow's two-second fade
    // ends.
    stroke->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.4f),
         eng::Spawn::create({eng::FadeIn::create(0.3f), eng::EaseSineInOut::create(eng::ScaleTo::create(1.4f, 1.0f, 1.0f))})}));
}

// Like startSpotFade, but the sparkle goes into the spot's own parent at depth 9 and covers the
// spot's whole area. The parent is held weakly and checked when the callback runs, so the effect
// does not keep a discarded layout alive.
void EyeProblems::spreadCureOverSpot(eng::Node* spot) {
    spot->setUserData(&kCuringMark);
    eng::WeakPtr<eng::Node> weakParent(spot->getParent());
    eng::Vec2 at = spot->getPosition();
    eng::Size size = spot->getContentSize();
    spot->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeTo::create(1.0f, 0),
                                           eng::CallFunc::create([weakParent, at, size] {
                                               if (eng::Node* p = weakParent.get()) playCureEffect(p, 9, at, size.width, size.height);
                                           }),
                                           eng::RemoveSelf::create()}));
}

// Zero width and height leave the spread that the particle file defines.
void EyeProblems::playCureEffectAt(eng::Vec2 world) {
    playCureEffect(scene_, 0, scene_->convertToNodeSpace(world), 0, 0);
}

void EyeProblems::playCureEffect(eng::Node* node, int z, eng::Vec2 position, float width, float height) {
    TRMusicPlay::playEffect2Sound();
    auto* particle = eng::ParticleSystemQuad::create(kCureParticle);
    if (!particle || !node) return;
    // The seed comes from the shared generator, so a run with a fixed seed also repeats its
    // particle bursts.
    particle->setRandomSeed(ToolHelper::getRandom_int(0, 0x7fffffff));
    // The variance reaches to both sides of the position, hence the halves: a spot 60 wide gets 30
    // each way.
    if (width > 0 || height > 0) particle->setPosVar({width * 0.5f, height * 0.5f});
    particle->setPosition(position);
    node->addChild(particle, z);
    particle->runAction(eng::Sequence::create({eng::DelayTime::create(2.0f), eng::RemoveSelf::create()}));
}

// Animation end -----------------------------------------------------------------------

// Tools whose end is their own: the plate, the second lid, a dialog; the others go home and
// a problem of the whole eye goes with its tool.
void EyeProblems::onToolAnimationDone(int id) {
    ToolBar& bar = scene_->toolBar();
    switch (DiseaseTable::special(id).ending) {
        case Ending::CarryToPlate: return carryTargetToPlate();
        case Ending::NextEyeShadowLid: return scene_->makeup().endEyeShadowStroke();
        case Ending::VisionTest: return scene_->visionTest().open();
        case Ending::Sterilise: return scene_->openSterilisationDialog();
        case Ending::GoHome: break;
    }
    bar.sendHome();
    // A group may still have untreated spots, so its layout stays until finishIfTreated finds
    // none.
    if (DiseaseTable::kind(id) != DiseaseKind::Single) return;
    eng::Node* problem = node(id);
    // Single problems without a picture, such as id 2, have nothing to remove.
    if (!problem) return;
    problem->runAction(eng::Sequence::create({eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
    // Does not wait for the half-second fade; the node stays on the face until its own action
    // removes it.
    forget(id);
}

void EyeProblems::carryTargetToPlate() {
    eng::Node* target = scene_->toolBar().target();
    // Without a lash or a plate there is nothing to carry, but the tool still has to return to the
    // bar.
    if (target && plateNode_) carrySpotToPlate(target);
    else scene_->toolBar().sendHome();
}

// Hands the spot to the tool, moves the tool over the plate as the plate slides in, and leaves the
// spot there. The plate and the tool run separate sequences that meet after one second, so their
// durations depend on each other.
void EyeProblems::carrySpotToPlate(eng::Node* spot) {
    ToolBar& bar = scene_->toolBar();
    eng::Node* plate = plateNode_->findWithByName("Img_Pan");
    BaseNode* toolAnimation = bar.heldAnimation();
    eng::Node* dragged = bar.heldCopy();
    if (!plate || !toolAnimation || !dragged) return bar.sendHome();
    eng::RefPtr<eng::Node> keep(spot);
    // The tweezers hold the lash now: it stops fading where it is.
    spot->stopAllActions();
    // Undoes the part of the fade that has already run. Stopping the actions also cancelled the
    // removal queued by startSpotFade, which would have taken the lash away in mid-carry.
    spot->setOpacity(255);
    spot->removeFromParentAndCleanup(false);
    // The tool is drawn around its layout's anchor, which sits on the icon's placement point.
    spot->setPosition(toolAnimation->getAnchorPointInPoints());
    // Depth -1 draws the lash behind the tool, and as its child it follows every movement.
    toolAnimation->addChild(spot, -1);
    float width = plate->getContentSize().width;
    // In for one second, still for one, out for one; the plate is emptied only after it has slid
    // back.
    plate->runAction(eng::Sequence::create({eng::MoveBy::create(1.0f, {width, 0}), eng::DelayTime::create(1.0f),
                                            eng::MoveBy::create(1.0f, {-width, 0}),
                                            eng::CallFunc::create([plate] { plate->removeAllChildren(); })}));
    // The plate has not moved yet, so its resting place is worked out by adding the slide
    // distance. The tool can then head straight for it and arrive as the plate stops.
    eng::Vec2 over = plate->getWorldPosition() + eng::Vec2{width, 0};
    eng::WeakPtr<eng::Node> weakPlate(plate);
    // Copied into the callback, this reference keeps the spot alive after the function returns and
    // while it changes parents.
    eng::RefPtr<eng::Node> held(spot);
    dragged->runAction(eng::Sequence::create(
        {eng::MoveTo::create(1.0f, scene_->convertToNodeSpace(over)), eng::CallFunc::create([this, held, weakPlate] {
             eng::Node* p = weakPlate.get();
             held->removeFromParentAndCleanup(true);
             // If the plate is gone by then, the spot is simply released, and the tool still goes
             // home.
             if (p) {
                 held->setPosition(p->getContentSize().width * 0.5f, p->getContentSize().height * 0.5f);
                 p->addChild(held.get(), 1);
             }
             // Puts the tool's animation back to its first frame once the lash is let go.
             if (eng::ui::ActionTimeline* timeline = scene_->toolBar().heldTimeline()) timeline->gotoFrameAndPause(0);
         }),
         eng::DelayTime::create(0.5f), eng::CallFunc::create([this] { scene_->toolBar().sendHome(); })}));
}

void EyeProblems::sterilised(bool ok) {
    // A failed attempt leaves the germs in place, so the problem can be treated again. In both
    // cases the tool returns to the bar.
    if (ok && germNode_) {
        germNode_->removeFromParent();
        germNode_.reset();
        // germId_ was recorded by onEyesStretched when the germs were shown.
        forget(germId_);
    }
    scene_->toolBar().sendHome();
}

// Swaps what is visible: problems flagged as hidden while stretched, ids 5 and 22, disappear, and
// the problem of the current tool fades in. onEyesRestored reverses this.
void EyeProblems::onEyesStretched(int toolId) {
    for (const DiseaseRow& row : DiseaseTable::rows())
        if (eng::Node* problem = row.hiddenWhileStretched ? node(row.id) : nullptr) problem->setVisible(false);
    if (eng::Node* problem = node(toolId)) {
        problem->stopAllActions();
        // Transparent before it becomes visible, so the layout does not flash at full strength
        // ahead of the fade. An earlier fade was stopped first, so two cannot run at once.
        problem->setOpacity(0);
        problem->setVisible(true);
        problem->runAction(eng::EaseIn::create(eng::FadeIn::create(0.8f), 2.0f));
    }
    if (DiseaseTable::special(toolId).extra == SetUpExtra::Germs) {
        // Remembered for sterilised, which receives only the outcome and no id.
        germId_ = toolId;
        startGermPopUps();
    }
}

void EyeProblems::onEyesRestored(int toolId) {
    if (eng::Node* problem = node(toolId)) problem->setVisible(false);
    // Only problems still recorded are shown again; one cured in the meantime has no node to show.
    for (const DiseaseRow& row : DiseaseTable::rows())
        if (eng::Node* problem = row.hiddenWhileStretched ? node(row.id) : nullptr) problem->setVisible(true);
}

void EyeProblems::startGermPopUps() {
    eng::Node* panel = childNamed(germNode_, "Panel_Parent");
    if (!panel) return;
    float i = 0;
    for (eng::Node* germ : panel->getChildren()) {
        // The germs pop up afresh each time the eyes are stretched; without this, a second loop
        // would run on top of the first.
        germ->stopAllActions();
        germ->setScale(0);
        // The staggered wait is part of the loop: the first germ waits 0.5 seconds in each round,
        // the second 1.5. Their rounds therefore last 4.1 and 5.1 seconds, and the germs drift out
        // of step.
        germ->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(i + 0.5f), eng::ScaleTo::create(0.3f, 0.6f), eng::DelayTime::create(1.0f),
             eng::ScaleTo::create(0.3f, 0.0f), eng::DelayTime::create(2.0f)})));
        i += 1;
    }
}

// Done rules --------------------------------------------------------------------------

bool EyeProblems::finishIfTreated(int id, const eng::Node* from) {
    eng::Node* problem = node(id);
    // Outside the groups, having no recorded layout is the whole test, so a tool that never had a
    // picture counts as finished.
    if (DiseaseTable::kind(id) != DiseaseKind::Group) return !problem;
    // A group needs a recorded layout with no open spot left; fading spots count as treated. from
    // must be a real node, because nearestSpot also returns null for a null one.
    if (!problem || nearestSpot(id, from)) return false;
    // Spots still fading finish before the layout goes.
    problem->runAction(eng::Sequence::create({eng::DelayTime::create(2.0f), eng::RemoveSelf::create()}));
    // Called straight away, while the layout itself stays on the face for its last two seconds.
    forget(id);
    return true;
}
