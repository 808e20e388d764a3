#pragma once

#include <vector>

#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniObjInfos.h"

namespace eng {
class Scene;
}

// Spot the odd one: a grid of one picture with a single cell showing its odd twin; a right
// touch scores 10, a wrong one shows the answer; every answer brings the next, harder grid.
class miniGameFindDiff : public miniBaseGame {
public:
    static constexpr const char* kSheet = "MiniGames/miniFindDiff.plist";
    static constexpr float kBoardSize = 640;
    static constexpr int kMaxLevel = 10;
    static constexpr int kOddTag = 2;
    static constexpr int kCommonTag = 1;

    static miniGameFindDiff* create() { return eng::createRef<miniGameFindDiff>(); }
    // A scene holding a new game.
    static eng::Scene* createScene();

    void gameStart() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void addIconMatrix();
    void clickTagIcon(eng::Sprite* cell);
    void playMarkIcon(eng::Sprite* cell, int kind);
    void clearIconMatrix();

    // The level played after this many rounds.
    static int levelAfterRounds(int rounds);
    // Distance between cell centres for a grid of cols in a play area this wide.
    static float cellPitch(float playWidth, int cols);

    eng::Node* getBoard() const { return board_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getCells() const { return cells_; }
    eng::Sprite* getOddCell() const;
    int getLevel() const { return level_; }
    int getRounds() const { return rounds_; }
    bool isLocked() const { return locked_; }
    miniRecordList<miniObjDiffGroupInfo>& getGroups() { return groups_; }

protected:
    miniGameFindDiff();
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    bool buildGame() override;

    eng::Node* board_ = nullptr;
    float playTime_ = 0;
    int level_ = 1;
    int rounds_ = 0;
    bool locked_ = false;
    miniRecordList<miniObjDiffGroupInfo> groups_;
    std::vector<eng::RefPtr<eng::Sprite>> cells_;
};
