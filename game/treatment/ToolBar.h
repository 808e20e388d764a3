#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/frame/BaseLayer.h"
#include "game/treatment/T_NowPropStutas.h"

class BaseNode;
class UIEyes;
struct T_PropBaseData;
namespace eng::ui {
class ActionTimeline;
}

// The tool bar along the bottom: its pages and prompts, and a tool's round trip: picked up,
// dragged as a copy, flown to its target, its animation played and flown home.
class ToolBar {
public:
    explicit ToolBar(UIEyes* scene) : scene_(scene) {}

    // Loads this visit's bar variant (forced, or drawn at random) under the patient's bar node.
    void load(int forcedVariant);
    // One entry per icon; problems of the tools are set up on the face.
    void addTools();

    void setDone(const std::string& name, bool done);
    bool isDone(const std::string& name) const;
    const std::vector<T_NowPropStutas>& tools() const { return tools_; }

    // Page 0 or 1; 2 lowers the bar out of sight; -1 is the opening state.
    void showPage(int page);
    void lower() { showPage(2); }
    void raiseAgain() { showPage(previousPage_ < 0 ? 0 : previousPage_); }
    void onPageButton(eng::ui::Widget* button, int page);

    // The first unfinished tool pulses; a page with nothing left makes its button blink.
    void pulseNextTool();
    void stopPulses();
    void blinkPageButtonWhenPageDone();

    void makeHintPanel();
    eng::Node* hintPanel() const { return tishiPanel_; }
    // An arrow over the marker; false removes every arrow.
    void showArrow(eng::Node* marker, bool show);

    // Some patients have help pictures of their own for a tool.
    static std::string helpPicturePath(const std::string& path, const std::string& role);
    void showHelpPicture(const std::string& path, bool show);

    bool isLocked(eng::Node* icon) const;
    // Removes the lock of a tool won in the arcade (this visit only); false if it had none.
    bool unlock(eng::Node* icon);

    void onToolTouch(eng::Ref* sender, BaseLayer::TouchType type);
    // Flies the copy to the target and plays frames start..end (0, 0: the whole animation).
    void playToolAnimation(int startFrame, int endFrame, bool loop, bool animateMove);
    // Puts the held tool to work on its problem's target, or sends it home without one.
    void drop(const T_PropBaseData& record);
    // Flies the held copy back to its icon; the visit goes on from there.
    void sendHome();

    const T_PropBaseData* heldRecord() const;
    eng::Node* heldCopy() const { return dragged_; }
    BaseNode* heldAnimation() const { return propAnimation_; }
    eng::ui::ActionTimeline* heldTimeline() const { return propTimeline_; }
    eng::Node* target() const { return target_.get(); }
    void setTarget(eng::Node* target) { target_ = target; }
    eng::Vec2 targetWorldPos() const;
    int currentToolId() const { return currentPropId_; }
    eng::Node* panel() const { return propPanel_; }
    int page() const { return currentPage_; }
    int variant() const { return variant_; }
    bool isTouchEnabled() const { return propTouchEnabled_; }

private:
    eng::Node* iconScalePanel(eng::Node* icon) const;
    void createDraggedCopy(eng::ui::Widget* icon);
    void loadAnimation(const T_PropBaseData& record);
    void onTouchBegan(eng::ui::Widget* icon);
    void onTouchMoved(eng::ui::Widget* icon);
    void onTouchEnded(eng::ui::Widget* icon);
    void onArrivedAtTarget(const T_PropBaseData& record, int startFrame, int endFrame, bool loop);
    void onAnimationDone();
    void onFlownBack(eng::Node* copy, const std::string& name, int id);
    void endDragWithoutIcon();

    UIEyes* scene_;
    BaseNode* propLayout_ = nullptr;
    eng::Node* propPanel_ = nullptr;
    int variant_ = 0;
    int currentPage_ = -1;
    int previousPage_ = -1;
    bool propTouchEnabled_ = true;
    bool promptsSuppressed_ = false;
    eng::RefPtr<eng::ui::Widget> source_;
    eng::Node* dragged_ = nullptr;  // a child of the scene while it exists
    eng::Vec2 grabOffset_;
    eng::RefPtr<eng::Node> target_;
    std::vector<eng::RefPtr<eng::Node>> hitAreas_;
    int currentPropId_ = -1;
    bool flyingBack_ = false;
    BaseNode* propAnimation_ = nullptr;
    eng::ui::ActionTimeline* propTimeline_ = nullptr;
    eng::Node* helpPicture_ = nullptr;
    eng::Node* tishiPanel_ = nullptr;
    std::vector<T_NowPropStutas> tools_;
};
