#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/ui/LayoutDesc.h"
#include "engine/ui/TimelinePlayer.h"

namespace eng::ui {

// The animation timeline of a layout file, run as an action on the node loaded from the same
// file (or on a node that holds it): node->runAction(timeline), then play("name", loop) or
// gotoFrameAndPlay(...). It never finishes by itself; it stops with the node's actions.
// Tracks find their nodes by name path below the file's root, which is the target itself
// or the first node of the root's name below the target.
class ActionTimeline : public Action {
public:
    static ActionTimeline* create(std::shared_ptr<const TimelineDesc> desc, const std::string& rootName);
    bool init(std::shared_ptr<const TimelineDesc> desc, const std::string& rootName);

    // Plays a named animation; an unknown name logs one line and changes nothing.
    void play(const std::string& animationName, bool loop);
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { player_->pause(); }
    void resume() { player_->resume(); }
    bool isPlaying() const { return player_->isPlaying(); }

    int getCurrentFrame() const { return player_->getCurrentFrame(); }
    int getStartFrame() const { return player_->getStartFrame(); }
    int getEndFrame() const { return player_->getEndFrame(); }
    int getDuration() const { return player_->getDuration(); }
    void setTimeSpeed(float speed) { player_->setTimeSpeed(speed); }
    float getTimeSpeed() const { return player_->getTimeSpeed(); }
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    const AnimationDesc* findAnimation(const std::string& name) const;
    const TimelineDesc& getDesc() const { return *desc_; }

    // Called once each time the played range reaches its end frame, looping or not.
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrame_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrame_ = nullptr; }
    // Called with the event's name when the play head enters an event frame.
    void setFrameEventCallFunc(std::function<void(const std::string& event)> callback) { frameEvent_ = std::move(callback); }
    void clearFrameEventCallFunc() { frameEvent_ = nullptr; }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    // A fresh play head over the same timeline, without callbacks.
    ActionTimeline* clone() const override;

protected:
    ActionTimeline() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    float doStep(float dt) override;
    void bindTracks();
    void applyFrame(int frame, bool jump);
    void applyTrack(const TrackDesc& track, Node* node, int frame) const;

    std::shared_ptr<const TimelineDesc> desc_;
    std::string rootName_;
    std::unique_ptr<TimelinePlayer> player_;
    std::vector<WeakPtr<Node>> bound_;  // one per track
    std::function<void()> lastFrame_;
    std::function<void(const std::string&)> frameEvent_;
    bool positioned_ = false;
};

}  // namespace eng::ui
