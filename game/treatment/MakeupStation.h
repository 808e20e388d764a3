#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"

class UIEyes;
class UISelMakeup;

// The make-up of a visit: the four pickers opened from the scene, and what each choice puts
// on the face (glasses, coloured lenses, false lashes, eye shadow on each lid in turn).
class MakeupStation {
public:
    explicit MakeupStation(UIEyes* scene) : scene_(scene) {}

    // Tools that open their picker when touched instead of being dragged.
    static bool opensPicker(const std::string& toolName);
    // The open picker stays in charge: a second one never stacks on it.
    void openPickerFor(const std::string& toolName);
    // Opens the picker of a MakeupPickerKind; the eye shadow's forgets the chosen colour.
    void openPicker(int kind);
    // The brush was put on a lid without a colour: the colour is picked first.
    void openEyeShadowPicker();

    // The glasses make way for a tool and come back once it is home.
    void removeGlasses();
    void resetGlasses();
    void showFalseLashes(bool show);
    // Paints the lid under the brush; the other lid is where the brush goes next.
    void paintEyeShadow(eng::Node* lid);
    void endEyeShadowStroke();

    UISelMakeup* openPicker() const;
    int eyeShadowColour() const { return eyeShadowColour_; }
    int eyeShadowStep() const { return eyeShadowStep_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& eyeShadows() const { return shadowSprites_; }
    eng::Sprite* glasses() const { return glasses_.get(); }
    eng::Sprite* colouredLens(int side) const { return (side ? lensRight_ : lensLeft_).get(); }
    eng::Sprite* falseLash(int side) const { return (side ? lashRight_ : lashLeft_).get(); }

private:
    void onChoice(int kind, int item);
    void putOnGlasses(int item);
    void putInLenses(int item);
    void putOnLashes(int item);
    void chooseEyeShadow(int item);
    void afterChoice();

    UIEyes* scene_;
    eng::WeakPtr<UISelMakeup> openPicker_;
    eng::RefPtr<eng::Sprite> glasses_;
    eng::Vec2 glassesRest_;
    eng::RefPtr<eng::Sprite> lensLeft_, lensRight_;
    eng::RefPtr<eng::Sprite> lashLeft_, lashRight_;
    int eyeShadowColour_ = -1;
    int eyeShadowStep_ = 0;
    eng::RefPtr<eng::Node> otherShadowSpot_;
    std::vector<eng::RefPtr<eng::Sprite>> shadowSprites_;
};
