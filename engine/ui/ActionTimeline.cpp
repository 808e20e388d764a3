/*
 * Plays a timeline description on a node tree as an action. init wires a TimelinePlayer to this
 * object, doStep advances it, and the player's frame hook leads to applyFrame, which samples
 * tracks and sets node properties through kAppliers. Nodes are looked up in startWithTarget and
 * kept in bound_, one slot per track in the same order. Before that and after stop, bound_ is
 * empty, so choosing a frame then changes no node.
 */
#include "engine/ui/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TrackSampler.h"

namespace eng::ui {

namespace {

// Rounded and clamped before the cast, which would otherwise wrap: 300 gives 255, not 44, and -3
// gives 0.
uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// A node that is none of these three types is left unchanged.
void showPicture(Node* node, const std::string& name, bool fromFrame) {
    using ResType = Widget::TextureResType;
    ResType type = fromFrame ? ResType::PLIST : ResType::LOCAL;
    if (auto* s = dynamic_cast<Sprite*>(node)) loadSpritePicture(s, name, fromFrame);
    else if (auto* v = dynamic_cast<ImageView*>(node)) v->loadTexture(name, type);
    else if (auto* b = dynamic_cast<Button*>(node)) b->loadTextureNormal(name, type);
}

using Applier = void (*)(Node*, const TrackSample&);

// Indexed by TrackProperty.
constexpr Applier kAppliers[] = {
    [](Node* n, const TrackSample& s) { n->setPosition(s.v[0], s.v[1]); },
    [](Node* n, const TrackSample& s) {
        n->setScaleX(s.v[0]);
        n->setScaleY(s.v[1]);
    },
    [](Node* n, const TrackSample& s) { n->setRotation(s.v[0]); },
    [](Node* n, const TrackSample& s) { n->setOpacity(toByte(s.v[0])); },
    [](Node* n, const TrackSample& s) { n->setVisible(s.v[0] != 0); },
    [](Node* n, const TrackSample& s) { n->setColor(Color3B(toByte(s.v[0]), toByte(s.v[1]), toByte(s.v[2]))); },
    [](Node* n, const TrackSample& s) { showPicture(n, *s.text, true); },
    [](Node* n, const TrackSample& s) { showPicture(n, *s.text, false); },
};
// Checks the number of entries only; their order must be kept in line with TrackProperty by hand.
static_assert(std::size(kAppliers) == size_t(TrackProperty::Count));

Node* findRoot(Node* target, const std::string& name) {
    if (!target || target->getName() == name) return target;
    return Helper::seekNodeByName(target, name);
}

}  // namespace

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineDesc> desc, const std::string& rootName) {
    return createRef<ActionTimeline>(std::move(desc), rootName);
}

bool ActionTimeline::init(std::shared_ptr<const TimelineDesc> desc, const std::string& rootName) {
    if (!desc) return false;
    desc_ = std::move(desc);
    rootName_ = rootName;
    // The player is built from *desc_, so desc_ is set first. The hooks below capture this, and
    // the player that receives them belongs to this object.
    player_ = std::make_unique<TimelinePlayer>(*desc_);
    // Callbacks are read at call time, so they may be set or replaced at any moment.
    player_->setHooks({[this](int frame, bool jump) { applyFrame(frame, jump); },
                       [this](const std::string& e) {
                           if (frameEvent_) frameEvent_(e);
                       },
                       [this] {
                           if (lastFrame_) lastFrame_();
                       }});
    return true;
}

// The first match wins. The result points into the shared description, so it is valid only while
// something holds that.
const AnimationDesc* ActionTimeline::findAnimation(const std::string& name) const {
    for (const AnimationDesc& a : desc_->animations)
        if (a.name == name) return &a;
    return nullptr;
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
    // An unknown name leaves positioned_ as it was, so a failed play doesn't by itself make
    // startWithTarget pose the nodes.
    if (player_->play(animationName, loop)) positioned_ = true;
    else log("timeline: no animation \"%s\"", animationName.c_str());
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    // Remembers that a frame was chosen, so that startWithTarget can show it if no nodes are bound
    // yet.
    positioned_ = true;
    player_->gotoFrameAndPlay(startFrame, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    positioned_ = true;
    player_->gotoFrameAndPlay(startFrame, endFrame, loop);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    positioned_ = true;
    player_->gotoFrameAndPause(frame);
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bindTracks();
    // Running alone leaves the nodes as the layout made them; a frame chosen before shows now.
    if (positioned_) applyFrame(player_->getCurrentFrame(), true);
}

void ActionTimeline::stop() {
    bound_.clear();
    Action::stop();
}

// Shares the description but gets its own player; callbacks and the chosen frame are not carried
// over.
ActionTimeline* ActionTimeline::clone() const { return create(desc_, rootName_); }

float ActionTimeline::doStep(float dt) {
    // Callbacks may stop this action or drop its target; the manager keeps it alive meanwhile.
    RefPtr<ActionTimeline> keep(this);
    player_->step(dt);
    return 0;
}

void ActionTimeline::bindTracks() {
    bound_.clear();
    Node* root = findRoot(target_, rootName_);
    for (const TrackDesc& track : desc_->tracks) {
        Node* n = root;
        // An empty path means the root itself. A missing name makes n null and ends the walk, and
        // the null is stored all the same so that bound_[i] still matches tracks[i].
        for (size_t i = 0; n && i < track.nodePath.size(); ++i) n = Helper::childByName(n, track.nodePath[i]);
        bound_.emplace_back(n);
    }
}

void ActionTimeline::applyFrame(int frame, bool jump) {
    for (size_t i = 0; i < bound_.size() && i < desc_->tracks.size(); ++i) {
        const TrackDesc& track = desc_->tracks[i];
        Node* node = bound_[i].get();
        // A jump may pass over changes in between, so it applies every bound track; ordinary
        // playback touches just those that change at this frame.
        if (node && (jump || trackChangesAt(track, frame))) applyTrack(track, node, frame);
    }
}

void ActionTimeline::applyTrack(const TrackDesc& track, Node* node, int frame) const {
    kAppliers[size_t(track.property)](node, sampleTrack(track, frame));
}

}  // namespace eng::ui
