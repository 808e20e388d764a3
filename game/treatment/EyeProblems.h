#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/frame/BaseNode.h"

class UIEyes;
namespace eng {
class Node;
}

// The eye problems of a visit, one per tool id: their layouts on the face, hint arrows and
// targets, what a tool does when it arrives and when it is finished, and the rules that mark a
// tool done. Each id goes by its kind and its specials in the disease table.
class EyeProblems {
public:
    explicit EyeProblems(UIEyes* scene) : scene_(scene) {}

    // Draws the problem of a tool on the face; ids without a problem are left alone.
    void setUp(int id);
    // Arrows over the problem's open spots (or the eyes); shown ones become hit areas.
    void showHints(int id, bool show, std::vector<eng::RefPtr<eng::Node>>& hitAreas);
    // The open spot nearest to `from`, or the eyes for a problem of the whole eye.
    eng::Node* findTarget(int id, const eng::Node* from) const;
    // The tool stands on `spot`: the spot starts to go (group problems).
    void onToolArrived(int id, eng::Node* spot);
    void onToolAnimationDone(int id);
    // Once the tool is home: true when its problem is gone, so the tool is done.
    bool finishIfTreated(int id, const eng::Node* from);
    void onEyesStretched(int toolId);
    void onEyesRestored(int toolId);
    // The sterilisation dialog's answer: the germs go when it succeeded.
    void sterilised(bool ok);
    // A problem drawn as tears is on the face.
    bool showsTears() const;

    eng::Node* node(int id) const;
    void forget(int id) { nodes_.erase(id); }

    // Sparkles and a chime over a cured spot.
    static void playCureEffect(eng::Node* node, int z, eng::Vec2 position, float width, float height);

private:
    eng::Node* spotPanel(int id) const;
    eng::Node* nearestSpot(int id, const eng::Node* from) const;
    void addPupilSpots(eng::Node* problem);
    void startGermPopUps();
    void startSpotFade(eng::Node* spot, bool cure);
    void moveSpotOntoEyes(eng::Node* spot);
    void spreadCureOverSpot(eng::Node* spot);
    void pencilBrow(eng::Node* spot);
    void carryTargetToPlate();
    void carrySpotToPlate(eng::Node* spot);
    void playCureEffectAt(eng::Vec2 world);

    UIEyes* scene_;
    std::map<int, eng::RefPtr<BaseNode>> nodes_;
    eng::RefPtr<BaseNode> germNode_;
    int germId_ = -1;
    BaseNode* plateNode_ = nullptr;
};
