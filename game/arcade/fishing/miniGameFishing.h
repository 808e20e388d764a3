#pragma once

#include <vector>

#include "game/arcade/fishing/miniFishObj.h"
#include "game/arcade/miniBaseGame.h"

// The fishing game: a hook swings under a boat; a tap shoots it out along its direction, it
// grabs the first fish it touches and reels it in for the kind's points.
class miniGameFishing : public miniBaseGame, public miniFishObjDeleage {
public:
    enum HookState : int16_t { SWINGING = 0, GOING_OUT = 1, COMING_BACK = 2, PAUSING = 3 };
    static constexpr const char* kSheet = "MiniGames/miniFishing.plist";
    static constexpr const char* kBubble = "MiniGames/mini_ps_bubble1_0.png";
    static constexpr float kAreaHeight = 700;
    static constexpr float kSwingSpeed = 70;
    static constexpr float kSwingLimit = 50;
    static constexpr float kReelSpeed = 500;

    static miniGameFishing* create() { return eng::createRef<miniGameFishing>(); }

    void gameStart() override { miniBaseGame::gameStart(); }
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void checkAddFish(float dt);
    void hookFlyOut();
    void hookFlyBack();
    void hookFlyBackDone();
    bool isHookInArea() const;
    eng::Rect getHookRealBoundary() const;
    miniFishObj* checkHookCollide() const;
    void hookCapSomething(miniFishObj* fish);
    void setHookShut(bool shut);
    void updateHookState();
    void onCatchFishObj(miniFishObj* fish) override;
    void onObjDisappeared(miniFishObj* fish) override;

    eng::Node* getArea() const { return area_; }
    eng::Sprite* getHook() const { return hook_; }
    int16_t getHookState() const { return hookState_; }
    float getAngle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float getRopeLength() const { return length_; }
    float getRopeBaseLength() const { return baseLength_; }
    miniFishObj* getHookedFish() const { return hooked_.get(); }
    float getElapsed() const { return elapsed_; }
    const std::vector<eng::RefPtr<miniFishObj>>& getFishes() const { return fishes_; }
    const std::vector<eng::RefPtr<miniObjFishingInfo>>& getKinds() const { return kinds_; }
    // Adds a fish of the kind to the area as the game does when its time comes.
    miniFishObj* addFish(miniObjFishingInfo* kind);

protected:
    miniGameFishing();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;
    void buildScenery();
    void buildBoat();
    void swing(float dt);
    // One step of the hook by its state; false when the frame ends early.
    bool stepHook(float dt);

    float elapsed_ = 0;
    eng::Node* area_ = nullptr;
    eng::Size areaSize_;
    eng::Node* pivot_ = nullptr;
    eng::Sprite* rope_ = nullptr;
    eng::Sprite* hook_ = nullptr;
    eng::Size hookSize_;
    eng::RefPtr<miniFishObj> hooked_;
    int16_t hookState_ = SWINGING;
    float angle_ = 0;
    float length_ = 0;
    float baseLength_ = 0;
    bool swingUp_ = true;
    float pause_ = 0;
    std::vector<eng::RefPtr<miniFishObj>> fishes_;
    std::vector<eng::RefPtr<miniObjFishingInfo>> kinds_;
};
