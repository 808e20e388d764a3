#pragma once

#include <vector>

#include "game/arcade/hamster/miniHamsterObj.h"
#include "game/arcade/miniBaseGame.h"

// Whack-a-hamster: hamsters, bombs and clocks pop out of twelve holes, faster over the minute;
// a hamster scores, a clock gives 3 s, a bomb takes 3 s.
class miniGameHamster : public miniBaseGame, public miniHamsterObjDeleage {
public:
    static constexpr const char* kSheet = "MiniGames/miniHamster.plist";

    static miniGameHamster* create() { return eng::createRef<miniGameHamster>(); }

    void gameStart() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void addHamster();
    miniHamsterObj* getHamsterObjByPos(int col, int row) const;
    void startHit(eng::Vec2 point);
    void onHit();
    void hitOver() { hitLock_ = false; }
    void onClickedHamsterObj(miniHamsterObj* object) override;
    void onObjDisappeared(miniHamsterObj* object) override;

    // The type a roll of c (0..99) gives; hamster kinds come from extra rolls.
    static int16_t typeForRoll(int c, float elapsed);
    // Bounds in hundredths of a second of the next spawn interval at a level.
    static void intervalRange(int level, int& low, int& high);

    eng::Node* getHoleArea() const { return area_; }
    const std::vector<eng::RefPtr<miniHamsterObj>>& getObjects() const { return objects_; }
    int getLevel() const { return level_; }
    float getElapsed() const { return elapsed_; }
    float getInterval() const { return interval_; }
    bool isHitLocked() const { return hitLock_; }

protected:
    miniGameHamster();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;
    void addBackdrop() override;

    eng::Node* area_ = nullptr;
    eng::Sprite* ground_[5] = {};
    eng::Vec2 hitPoint_;
    bool hitLock_ = false;
    float sinceSpawn_ = 0;
    float interval_ = 0;
    int16_t level_ = 0;
    float elapsed_ = 0;
    std::vector<eng::RefPtr<miniHamsterObj>> objects_;
};
