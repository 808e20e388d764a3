#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

// The scene-graph node: a tree with a transform, actions and timers. A parent owns its
// children (one reference each). Drawing kinds override draw(); containers override visit().
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    using SchedulerFunc = std::function<void(float dt)>;

    static Node* create();
    virtual bool init();
    ~Node() override;
    // Nodes alive now, in every scene and none: the leak checks compare it between visits.
    static size_t getLiveCount();

    // --- tree -------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup: stop the child's actions and timers and drop its listeners, recursively.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    Node* getParent() const { return parent_; }
    // Children in drawing order once sorted (z order, then insertion order).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    // Sorts children by (z, insertion order) if a change made that necessary.
    void sortAllChildren();

    // --- properties ---------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // When set (layers, scenes), the anchor does not shift the node's origin.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Uniform scale; meaningful when x and y scales agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref* obj) { userObject_ = obj; }
    Ref* getUserObject() const { return userObject_.get(); }

    // Opacity and colour: the displayed value is the own value times the parent's displayed
    // value when the parent cascades.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- life cycle ---------------------------------------------------------------------
    // onEnter/onExit run when the node joins/leaves a running scene; overrides call the base.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers and removes listeners, for this node and all descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- transforms (design units; world means the scene's space) ----------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // AR variants measure node points from the anchor point instead of the bottom-left.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Content rectangle transformed into the parent's space.
    Rect getBoundingBox() const;
    // The anchor point's position in world space.
    Vec2 getWorldPosition() const { return convertToWorldSpaceAR(Vec2::ZERO); }

    // --- actions ------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------------------
    // repeat counts extra runs after the first (Scheduler::kRepeatForever for no end).
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Pauses/resumes this node's actions, timers and event listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing ------------------------------------------------------------------------
    // parentTransform maps the parent's space to the device; parentDirty says it changed.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    // transform maps this node's space to the device.
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();
    template <class T, class... Args>
    friend T* createRef(Args&&... args);
    void markTransformDirty() { transformDirty_ = true; visitDirty_ = true; }
    // Names the members [first, end) that draw() reads every frame, so visits fetch them early.
    void setDrawData(const void* first, const void* end);
    // Called after the opacity or colour shown on screen changed (sprites refresh vertices).
    virtual void onDisplayedColorChanged() {}
    virtual void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    // The node's actions, timers and listeners, as one switch.
    void pauseServices();
    void resumeServices();
    // Enter/exit a child unless it is already in that state or inside its own call.
    void visitChild(Renderer& renderer, size_t index, bool parentDirty);
    // The rest of visit(): the transform when it changed, and the children.
    void visitTree(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    static void enterNode(Node* node);
    static void exitNode(Node* node);

    // What every visit reads sits in the first cache line, next to the vtable pointer.
    std::vector<Node*> children_;
    bool visible_ = true;
    // The local transform changed since the last visit (transformDirty_ is also cleared by
    // queries between frames, so it cannot tell).
    bool visitDirty_ = true;
    // True during draw() when visitTransform_ was recomputed by this visit.
    bool visitChanged_ = true;
    bool reorderDirty_ = false;
    mutable bool transformDirty_ = true;
    bool ignoreAnchor_ = false;
    uint8_t displayedOpacity_ = 255;
    Color3B displayedColor_;
    // Where draw() reads its per-frame data, in 8-byte units from the node's start (0: none).
    uint8_t drawDataAt_ = 0, drawDataLength_ = 0;
    int localZOrder_ = 0;

    // Read when the transform is rebuilt.
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform transform_;
    // Device transform of the last visit, reused while nothing above changed.
    AffineTransform visitTransform_;

    Node* parent_ = nullptr;
    bool running_ = false;
    bool paused_ = false;
    // Inside its own onEnter/onExit (which may remove the node from its parent).
    bool transitioning_ = false;
    uint8_t realOpacity_ = 255;
    Color3B realColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    unsigned orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
};

}  // namespace eng
